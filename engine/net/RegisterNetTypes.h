#pragma once

namespace qv {

// The network module's content types (none yet) and those of the modules it builds on.
// Call before content loads; calling again does nothing.
void RegisterNetTypes();

}  // namespace qv
