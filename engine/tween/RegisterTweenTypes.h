#pragma once

namespace qv {

// The tween module's content types (the easing enum), and those of the modules it builds on.
// Call before content loads; calling again does nothing.
void RegisterTweenTypes();

}  // namespace qv
