#pragma once

namespace qv::taptap {

// Where the platform's servers and rules are: the game runs on the mainland-China ones.
enum class TapRegion { MainlandChina, Global };

}  // namespace qv::taptap
