#pragma once

namespace qv {

// The publisher screens' and services' content types, and those of the engine modules they use.
// Call before content loads; calling again does nothing.
void RegisterPublisherTypes();

}  // namespace qv
