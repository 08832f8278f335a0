/*
 * Turns the JSON list of bindings of an event field into a FieldWriter that fills a BoundEvent.
 * Decoding happens once and checks names, types and arguments against the registries; the writer
 * then runs per instance and looks up that instance's objects and components by index. For this
 * reason a Binding holds indices and an ArgumentWriter, not pointers to engine objects. Errors in
 * both stages carry the JSON path of the faulty entry.
 */
#include "engine/core/EventBindings.h"

#include "engine/core/AssetReferences.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/ComponentLookup.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/ObjectReferences.h"
#include "engine/core/TypeRegistry.h"

namespace qv {
namespace {

// The argument as each instance gets it.
using ArgumentWriter = std::function<MethodArg(const WriteContext&)>;

// For values that do not depend on the instance: the argument is held in the closure and each call
// returns a copy.
ArgumentWriter Constant(MethodArg arg) {
    return [arg = std::move(arg)](const WriteContext&) { return arg; };
}

ArgumentWriter DecodeObjectArgument(const MethodInfo& m, const Json& v, const DecodeContext& ctx,
                                    const std::string& path) {
    if (v.is_null()) return Constant(MethodArg(static_cast<Object*>(nullptr)));
    const IdTarget& target = FindId(v, ctx, path);
    // The object itself when the method takes one, else its component of the parameter's type.
    return [object = target.object, accepts = m.acceptsArg,
            component = ComponentReference(target, v.get<std::string>(), *m.argType, m.acceptsArg, path)](
               const WriteContext& out) {
        GameObject* go = out.objects[object];
        if (accepts(go)) return MethodArg(static_cast<Object*>(go));
        return MethodArg(component.Resolve(out));
    };
}

ArgumentWriter DecodeArgument(const MethodInfo& m, const Json* arg, const DecodeContext& ctx,
                              const std::string& path) {
    // Indexed by the value of MethodArgKind, so the order must match that enum.
    static const char* kNames[] = {"no", "an int", "a float", "a bool", "a string", "an object", "an asset"};
    const std::string kind = kNames[static_cast<int>(m.argKind)];
    if (m.argKind == MethodArgKind::None) {
        // Tests for the key and not its value: even an explicit null is refused for a method
        // without an argument.
        if (arg) ctx.Fail(path, "method " + m.typeName + "." + m.name + " takes no argument");
        return Constant({});
    }
    if (!arg) ctx.Fail(path, "method " + m.typeName + "." + m.name + " takes " + kind + " argument");
    // Relies on Fail not returning when arg is null. A null object argument must therefore be
    // written out as null, not left off.
    const Json& v = *arg;
    switch (m.argKind) {
        case MethodArgKind::Int:
            return Constant(MethodArg(DecodePlain<int32_t>(v, ctx, path)));
        case MethodArgKind::Float:
            return Constant(MethodArg(DecodePlain<float>(v, ctx, path)));
        case MethodArgKind::Bool:
            return Constant(MethodArg(DecodePlain<bool>(v, ctx, path)));
        case MethodArgKind::String:
            return Constant(MethodArg(DecodePlain<std::string>(v, ctx, path)));
        case MethodArgKind::Asset: {
            std::optional<AssetReference> asset = DecodeAssetPath(v, *m.argType, m.acceptsArg, ctx, path);
            // No reference decoded means the method is called with a null asset.
            if (!asset) return Constant(MethodArg(static_cast<Object*>(nullptr)));
            return [asset = std::move(*asset)](const WriteContext& out) {
                return MethodArg(asset.Resolve(out));
            };
        }
        case MethodArgKind::Object:
            return DecodeObjectArgument(m, v, ctx, path);
        case MethodArgKind::None:
            break;
    }
    return Constant({});
}

// One decoded binding. The component it calls is the one its target id was given to, or the target
// object's first component that has the method and is of the named registered type (when the name is one).
struct Binding {
    // Index into WriteContext::objects.
    size_t object;
    // Index into WriteContext::components, or IdTarget::kNone when the id was given to an object
    // and the component has to be searched for.
    size_t component;
    std::string label;
    // Null when typeName is not a registered type; then only the method's own isTarget test
    // selects the component.
    const TypeInfo* named;
    std::string typeName;
    const MethodInfo* method;
    // Path of the binding's target key, which a failure at write time names.
    std::string path;
    ArgumentWriter argument;

    // Before building, from the declared types: only a registered type name can be judged.
    static void Check(const IdTarget& target, const TypeInfo* named, const DecodeContext& ctx,
                      const std::string& path, const std::string& typeName) {
        // An unregistered name is left for Target to settle once real components exist.
        if (!named) return;
        const auto match = FindComponent(target.componentType, target.types,
                                         [&](const TypeInfo* t) { return t->IsA(*named->cppType); });
        if (match.found) return;
        // The wording follows what the id names: a component "is not a" type, an object "has no"
        // such component.
        ctx.Fail(path, target.label + (target.componentType ? " is not a " : " has no ") + typeName);
    }

    Component* Target(const WriteContext& out) const {
        auto fits = [&](Component* c) {
            if (!method->isTarget(c)) return false;
            if (!named) return true;
            // Looks up the dynamic type, so a component whose concrete class is unregistered is
            // refused whenever the binding names a registered type.
            const TypeInfo* actual = TypeRegistry::Find(typeid(*c));
            return actual && actual->IsA(*named->cppType);
        };
        Component* own = component == IdTarget::kNone ? nullptr : out.components[component];
        const auto match = FindComponent(own, out.objects[object]->Components(), fits);
        if (match.found) return match.item;
        // Ends the function without a return value, so this too depends on Fail not returning.
        out.Fail(path, label + (own ? " is not a " : " has no ") + typeName);
    }
};

Binding DecodeBinding(const Json& b, const DecodeContext& ctx, const std::string& p) {
    Expect(b.is_object(), "a binding {target, component, method}", b, ctx, p);
    // Unknown keys are errors, so a misspelt "argument" is reported under its own name instead of
    // being ignored.
    for (const auto& [key, value] : b.items())
        if (key != "target" && key != "component" && key != "method" && key != "argument")
            ctx.Fail(p + "." + key, "unknown key in a binding");
    if (!b.contains("target")) ctx.Fail(p, "a binding needs a \"target\"");
    if (!b.contains("method") || !b["method"].is_string())
        ctx.Fail(p + ".method", "a binding needs a method name");
    const IdTarget& target = FindId(b["target"], ctx, p + ".target");
    std::string typeName;
    if (b.contains("component")) {
        Expect(b["component"].is_string(), "a component type name", b["component"], ctx, p + ".component");
        // A written component name wins over the type of the target. Without one, {"target":
        // "door", "method": "Open"} works only if the id "door" belongs to a component, whose type
        // name is then used.
        typeName = b["component"].get<std::string>();
    } else if (target.componentType) {
        typeName = target.componentType->name;
    } else {
        ctx.Fail(p + ".component", "a binding needs a \"component\" type");
    }
    const std::string method = b["method"].get<std::string>();
    const MethodInfo* m = MethodRegistry::Find(typeName, method);
    if (!m) ctx.Fail(p + ".method", "no bindable method " + typeName + "." + method);
    // A null result is no error here, since the method was already found under that name.
    const TypeInfo* named = TypeRegistry::Find(typeName);
    Binding::Check(target, named, ctx, p + ".target", typeName);
    ArgumentWriter argument =
        DecodeArgument(*m, b.contains("argument") ? &b["argument"] : nullptr, ctx, p + ".argument");
    // The needed parts of target are copied, so the binding does not hold on to the decode
    // context.
    return Binding{target.object, target.component,   target.label, named, typeName, m,
                   p + ".target", std::move(argument)};
}

}  // namespace

// All bindings are decoded before the writer is returned, so a bad entry fails before any event is
// touched; the second entry's target is reported as path[1].target.
FieldWriter DecodeEvent(const Json& v, const DecodeContext& ctx, const std::string& path) {
    Expect(v.is_array(), "a list of bindings", v, ctx, path);
    std::vector<Binding> bindings;
    for (size_t i = 0; i < v.size(); ++i)
        bindings.push_back(DecodeBinding(v[i], ctx, path + "[" + std::to_string(i) + "]"));
    return [bindings = std::move(bindings)](void* field, const WriteContext& out) {
        // The cast is unchecked: the writer may only be used on a field that is a BoundEvent.
        auto* event = static_cast<BoundEvent*>(field);
        // Makes the write replace earlier bindings, so an empty list leaves the event without any.
        event->Clear();
        for (const Binding& b : bindings) {
            Component* target = b.Target(out);
            event->AddResolved(target, b.method, b.argument(out));
        }
    };
}

}  // namespace qv
