/*
 * Looks up reflected members by walking from a type through its bases. The nearest type wins, so a
 * derived field or method hides a base's of the same name.
 */
#include "engine/core/TypeInfo.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

// Matches by address, not name, so field must be the entry FindField returned and not a copy. Each
// step up converts the pointer with toBase, since a base may lie at another offset inside the
// object.
void* TypeInfo::FieldAddress(const FieldInfo& field, void* object) const {
    void* p = object;
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const FieldInfo& f : t->fields)
            if (&f == &field) return f.access(p);
        if (!t->base) break;
        p = t->toBase(p);
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const std::type_info& type) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (*t->cppType == type) return true;
    return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    // Recursing first puts the root base's fields ahead of the derived ones.
    if (base) base->ForEachField(fn);
    for (const FieldInfo& f : fields) fn(f);
}

std::string TypeInfo::DisplayName() const {
    return name.empty() ? TypeRegistry::NameOf(*cppType) : name;
}

}  // namespace qv
