#pragma once

namespace qv {

// The town loop's content types, and those of every engine module its content uses.
// Call before content loads; calling again does nothing.
void RegisterGameplayTypes();

}  // namespace qv
