#pragma once
#include <string>

#include "engine/tuning/FieldPath.h"

namespace qv {

struct FieldInfo;
struct FieldType;
struct TypeInfo;

// A configured field of a live object (or a part of one: an element of a vector, a member of a struct),
// found through the reflection registry.
struct FieldAccess {
    const FieldType* type = nullptr;
    void* address = nullptr;
    const FieldInfo* field = nullptr;  // the top-level field the path starts with
    // A field on the path is the code's own: tools show it and leave it alone.
    bool readOnly = false;

    explicit operator bool() const { return address != nullptr; }
    bool Editable() const { return address != nullptr && !readOnly; }

    // object points to a `type`. Empty when the path names no field of it.
    static FieldAccess Resolve(const TypeInfo& type, void* object, const FieldPath& path);
};

}  // namespace qv
