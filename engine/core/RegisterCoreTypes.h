#pragma once

namespace qv {

// The core module's content types (camera, mesh renderer, light, follow camera).
// Call before content loads; calling again does nothing.
void RegisterCoreTypes();

}  // namespace qv
