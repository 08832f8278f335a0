#pragma once
#include <cstdint>

namespace qv {

// What happened to the primary pointer (first touch, left mouse button).
enum class PointerAction : uint8_t { Down, Move, Up };

}  // namespace qv
