#pragma once

namespace qv {

// The sound module's content types, and those of the modules it builds on.
// Call before content loads; calling again does nothing.
void RegisterAudioTypes();

}  // namespace qv
