#pragma once

namespace qv {

// The UI module's components, structs and enums, and those of the modules it builds on.
// Call before content loads; calling again does nothing.
void RegisterUiTypes();

}  // namespace qv
