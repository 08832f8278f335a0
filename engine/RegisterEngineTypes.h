#pragma once

namespace qv {

// The content types of every engine module the game side builds on (all but render, which has none).
// Call before content loads; calling again does nothing.
void RegisterEngineTypes();

}  // namespace qv
