/*
 * Walks a field path through the reflection data, from a type and an object pointer to the type
 * and address of the value the path ends at. A step that does not fit gives an empty FieldAccess.
 */
#include "engine/tuning/FieldAccess.h"

#include "engine/core/FieldType.h"
#include "engine/core/TypeInfo.h"

namespace qv {

FieldAccess FieldAccess::Resolve(const TypeInfo& type, void* object, const FieldPath& path) {
    if (path.steps.empty() || path.steps.front().key.empty() || !object) return {};
    const FieldInfo* top = type.FindField(path.steps.front().key);
    if (!top) return {};
    FieldAccess at{top->type, type.FieldAddress(*top, object), top, top->readOnly};
    for (size_t i = 1; i < path.steps.size(); ++i) {
        const FieldPath::Step& s = path.steps[i];
        if (s.key.empty()) {
            // The index is checked against the vector's present size, so a path kept from before
            // the vector shrank resolves to nothing instead of past its end.
            if (at.type->kind != FieldKind::Vector || s.index < 0 ||
                static_cast<size_t>(s.index) >= at.type->size(at.address))
                return {};
            at.address = at.type->at(at.address, static_cast<size_t>(s.index));
            at.type = at.type->element;
        } else {
            if (at.type->kind != FieldKind::Struct) return {};
            const TypeInfo& inner = at.type->structType();
            const FieldInfo* f = inner.FindField(s.key);
            if (!f) return {};
            at.address = inner.FieldAddress(*f, at.address);
            at.type = f->type;
            // Read-only carries inward: a writable member of a read-only struct stays read-only.
            at.readOnly = at.readOnly || f->readOnly;
        }
    }
    return at;
}

}  // namespace qv
