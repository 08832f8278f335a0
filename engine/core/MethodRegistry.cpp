/*
 * Looks up the type first, then asks it for the method; an unknown type gives null.
 */
#include "engine/core/MethodRegistry.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

const MethodInfo* MethodRegistry::Find(std::string_view typeName, std::string_view method) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    return type ? type->FindMethod(method) : nullptr;
}

}  // namespace qv
