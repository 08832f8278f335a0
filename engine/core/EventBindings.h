#pragma once
// Internal to the content loader: BoundEvent fields, lists of (target, component, method, argument).
#include <string>

#include "engine/core/FieldDecoder.h"

namespace qv {

// Everything about a binding that the file alone decides is checked here; its target component and an
// object argument are found in each instance.
FieldWriter DecodeEvent(const Json& value, const DecodeContext& ctx, const std::string& path);

}  // namespace qv
