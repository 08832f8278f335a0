#pragma once

namespace qv {

// The navigation module's components and enums, and those of the modules it builds on.
// Call before content loads; calling again does nothing.
void RegisterNavTypes();

}  // namespace qv
