#pragma once
#include <string_view>

#include "engine/core/MethodInfo.h"

namespace qv {

// Finds the methods that registered types declare bindable in their Reflect (`b.Method<&T::M>("M")`).
class MethodRegistry {
  public:
    // The method of a registered type, or of one of its bases; null when there is none.
    static const MethodInfo* Find(std::string_view typeName, std::string_view method);
};

}  // namespace qv
