#pragma once

namespace qv {

// The input module's content types (none yet) and those of the modules it builds on.
// Call before content loads; calling again does nothing.
void RegisterInputTypes();

}  // namespace qv
