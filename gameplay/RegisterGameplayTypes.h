#pragma once

namespace qv {

// The town loop's content types, and the engine's (RegisterEngineTypes).
// Call before content loads; calling again does nothing.
void RegisterGameplayTypes();

}  // namespace qv
