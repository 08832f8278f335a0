/*
 * Turns an id found in a JSON field into a writer that sets that field in each instance built.
 * Decoding looks the id up in ctx.ids and keeps indices, not pointers; the writer later applies
 * them to the object and component lists of the WriteContext, so one decoded reference serves
 * every instance. References to registered component types are checked against the declared types
 * first, and the real component is looked for when the field is written.
 */
#include "engine/core/ObjectReferences.h"

#include "engine/core/ComponentLookup.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace qv {
namespace {

// Before building only registered types can be judged, from the declared component types; the rest
// (interfaces, the transform) is judged on the instance.
void CheckDeclared(const IdTarget& target, const std::type_info& wanted, const DecodeContext& ctx,
                   const std::string& path, const std::string& id) {
    if (wanted == typeid(Transform) || !TypeRegistry::Find(wanted)) return;
    const auto match =
        FindComponent(target.componentType, target.types, [&](const TypeInfo* t) { return t->IsA(wanted); });
    if (match.found) return;
    const std::string wantedName = TypeRegistry::NameOf(wanted);
    // An id given to a component carries that component's type, which the message can name; for an
    // object's id componentType is null and the label is used.
    if (target.componentType)
        ctx.Fail(path, "'" + id + "' is a " + target.componentType->name + ", not a " + wantedName);
    ctx.Fail(path, target.label + " has no " + wantedName);
}

}  // namespace

const IdTarget& FindId(const Json& v, const DecodeContext& ctx, const std::string& path) {
    Expect(v.is_string(), "an object id", v, ctx, path);
    if (!ctx.ids) ctx.Fail(path, "objects can only be referenced from scene and prefab files");
    auto it = ctx.ids->find(v.get<std::string>());
    // The dereference below relies on Fail not returning.
    if (it == ctx.ids->end()) ctx.Fail(path, "no object with id '" + v.get<std::string>() + "' in this file");
    return it->second;
}

ComponentReference::ComponentReference(const IdTarget& target, std::string id, const std::type_info& wanted,
                                       bool (*accepts)(Object*), std::string path)
    : _object(target.object),
      _component(target.component),
      _label(target.label),
      _id(std::move(id)),
      _wanted(&wanted),
      _accepts(accepts),
      _path(std::move(path)) {}

Object* ComponentReference::Resolve(const WriteContext& ctx) const {
    // kNone marks an id given to an object; it is no index, so it must be tested before the
    // lookup.
    Component* own = _component == IdTarget::kNone ? nullptr : ctx.components[_component];
    const auto match =
        FindComponent(own, ctx.objects[_object]->Components(), [&](Component* c) { return _accepts(c); });
    if (match.found) return match.item;
    if (own) ctx.Fail(_path, "'" + _id + "' is not a " + TypeRegistry::NameOf(*_wanted));
    ctx.Fail(_path, _label + " has no " + TypeRegistry::NameOf(*_wanted));
}

FieldWriter DecodeReference(const FieldType& t, const Json& v, const DecodeContext& ctx,
                            const std::string& path) {
    // Null clears the field and needs no id map, so it is handled before FindId.
    if (v.is_null()) return [&t](void* field, const WriteContext&) { t.setObject(field, nullptr); };
    const IdTarget& target = FindId(v, ctx, path);
    // The writers hold t by reference, so the FieldType has to outlive the template that stores
    // them.
    if (t.kind == FieldKind::ObjectRef)
        return [&t, object = target.object](void* field, const WriteContext& out) {
            t.setObject(field, out.objects[object]);
        };
    const std::string id = v.get<std::string>();
    CheckDeclared(target, *t.targetType, ctx, path, id);
    return [&t, reference = ComponentReference(target, id, *t.targetType, t.accepts, path)](
               void* field, const WriteContext& out) { t.setObject(field, reference.Resolve(out)); };
}

}  // namespace qv
