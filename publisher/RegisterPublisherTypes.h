#pragma once

namespace qv {

// The publisher screens' and services' content types, and the engine's (RegisterEngineTypes).
// Call before content loads; calling again does nothing.
void RegisterPublisherTypes();

}  // namespace qv
