/*
 * Decodes content JSON directly into typed memory, guided by registered type descriptions.
 * DecodeFields matches JSON keys to fields and hands each value to DecodeValue, which picks a
 * decoder by kind and comes back to both functions for lists and structs. Two switches run through
 * all of it: a null field or object pointer means check without storing, and ctx.dryRun means
 * referenced objects, assets and prefabs are judged by type information and files, not by live
 * instances. Errors leave as ContentError, carrying a path such as "drops[2].count". Values stored
 * before an error stay stored, so a failed target is only partly filled.
 */
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/AssetCache.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Content.h"
#include "engine/core/ContentJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// The file is opened through fullPath, while file is just the name that error messages carry.
Json ReadContentJson(const std::string& file, const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw ContentError(file, "", "", "file not found or unreadable");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
        throw ContentError(file, "", "", std::string("malformed JSON: ") + e.what());
    }
}

bool ContentFileExists(const std::string& file) {
    // With an error_code the query reports trouble through its result, so an unreadable path, a
    // directory and a missing file all come back as false and the caller words the error.
    std::error_code ec;
    return std::filesystem::is_regular_file(Content::PathOf(file), ec);
}

// The integer test must come before is_number, which is true for integers as well: 3 gives "an
// integer", 3.0 gives "a number". What no test catches is called an object.
std::string JsonTypeName(const Json& v) {
    if (v.is_number_integer()) return "an integer";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "a boolean";
    if (v.is_null()) return "null";
    if (v.is_array()) return "an array";
    return "an object";
}

namespace {

// Since Fail throws, a return from here means the check held, and callers go straight on to
// v.get<T>(). A string where a flag belongs reads "expects a boolean, got a string".
void Expect(bool ok, const char* what, const Json& v, const DecodeContext& ctx, const std::string& path) {
    if (!ok) ctx.Fail(path, std::string("expects ") + what + ", got " + JsonTypeName(v));
}

// Wants exactly N numbers, with no defaults for a short list: [1, 2] fails for a Vec3. Every
// element is checked before the first store, so a bad list leaves the field as it was.
template <class V, int N>
void DecodeFloats(void* field, const Json& v, const DecodeContext& ctx, const std::string& path,
                  const char* what) {
    Expect(v.is_array() && v.size() == N, what, v, ctx, path);
    for (const Json& e : v) Expect(e.is_number(), what, v, ctx, path);
    // The null test follows the checks, so a call that stores nothing still finds bad values.
    if (!field) return;
    V out{};
    for (int i = 0; i < N; ++i) out[i] = v[static_cast<size_t>(i)].get<float>();
    *static_cast<V*>(field) = out;
}

// The wide flag must match the field's storage, because it decides whether 8 or 4 bytes are
// written through the untyped pointer. A literal such as 1.0 is refused, as the parser does not
// class it as an integer.
void DecodeInt(void* field, const Json& v, const DecodeContext& ctx, const std::string& path, bool wide) {
    Expect(v.is_number_integer(), "an integer", v, ctx, path);
    // The parser keeps non-negative integers as unsigned, so 9223372036854775808 would arrive here
    // intact and turn negative in the conversion below. It has to be caught first.
    if (v.is_number_unsigned() &&
        v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        ctx.Fail(path, "integer out of range");
    const int64_t n = v.get<int64_t>();
    // For a 32-bit field 2147483647 passes and 2147483648 fails; without this test the cast
    // further down would change the number.
    if (!wide && (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()))
        ctx.Fail(path, "integer " + std::to_string(n) + " does not fit 32 bits");
    if (!field) return;
    if (wide) {
        *static_cast<int64_t*>(field) = n;
    } else {
        *static_cast<int32_t*>(field) = static_cast<int32_t>(n);
    }
}

// Enum values are written by name in the files. The number found for the name goes through
// t.setEnum, so this code does not need to know how the enum is stored.
void DecodeEnum(const FieldType& t, void* field, const Json& v, const DecodeContext& ctx,
                const std::string& path) {
    const EnumInfo* e = TypeRegistry::FindEnum(*t.targetType);
    if (!e) ctx.Fail(path, "enum " + TypeRegistry::NameOf(*t.targetType) + " is not registered");
    Expect(v.is_string(), "the name of a value", v, ctx, path);
    int64_t value = 0;
    // A misspelt name gets the full list of choices in its error; the separator is left out before
    // the first name, giving "Low, High".
    if (!e->ValueOf(v.get<std::string>(), value)) {
        std::string names;
        for (const auto& [n, x] : e->values) names += (names.empty() ? "" : ", ") + n;
        ctx.Fail(path, "unknown " + e->name + " '" + v.get<std::string>() + "' (one of: " + names + ")");
    }
    if (field) t.setEnum(field, value);
}

// The returned reference points into the table behind ctx.ids, so it is good only while that table
// keeps the entry. A context without a table, as used for asset files, rejects any object id.
const IdTarget& FindId(const Json& v, const DecodeContext& ctx, const std::string& path) {
    Expect(v.is_string(), "an object id", v, ctx, path);
    if (!ctx.ids) ctx.Fail(path, "objects can only be referenced from scene and prefab files");
    auto it = ctx.ids->find(v.get<std::string>());
    if (it == ctx.ids->end()) ctx.Fail(path, "no object with id '" + v.get<std::string>() + "' in this file");
    return it->second;
}

bool IsTransform(const std::type_info& t) {
    return t == typeid(Transform);
}

// The component of the referenced object (or the referenced component) that has the wanted type.
Object* ResolveComponent(const IdTarget& target, const std::type_info& wanted, bool (*accepts)(Object*),
                         const DecodeContext& ctx, const std::string& path, const std::string& id) {
    const std::string wantedName = TypeRegistry::NameOf(wanted);
    // No instances exist in a dry run, so the answer comes from the target's recorded types:
    // componentType when the id names a component, the types list when it names an object. Success
    // returns null too, so callers must not read the result as a found component.
    if (ctx.dryRun) {
        // Transform and types the registry does not know cannot be decided from those lists, so
        // they pass here and the accepts test on the live components settles them.
        if (IsTransform(wanted) || !TypeRegistry::Find(wanted)) return nullptr;  // checked when built
        if (target.componentType) {
            if (!target.componentType->IsA(wanted))
                ctx.Fail(path, "'" + id + "' is a " + target.componentType->name + ", not a " + wantedName);
            return nullptr;
        }
        for (const TypeInfo* t : target.types)
            if (t->IsA(wanted)) return nullptr;
        ctx.Fail(path, target.label + " has no " + wantedName);
    }
    // An id that names a component must itself fit; its sibling components are not searched.
    if (target.component) {
        if (!accepts(target.component)) ctx.Fail(path, "'" + id + "' is not a " + wantedName);
        return target.component;
    }
    // The first fitting component wins. With two of the same type on one object, the second can be
    // reached only through its own id.
    for (const auto& c : target.object->Components())
        if (accepts(c.get())) return c.get();
    ctx.Fail(path, target.label + " has no " + wantedName);
}

// JSON null clears the reference and is valid for both kinds. Any other value must be an id from
// the same file, and that is checked even when nothing is stored.
void DecodeReference(const FieldType& t, void* field, const Json& v, const DecodeContext& ctx,
                     const std::string& path) {
    if (v.is_null()) {
        if (field) t.setObject(field, nullptr);
        return;
    }
    const IdTarget& target = FindId(v, ctx, path);
    const std::string id = v.get<std::string>();
    // An object reference may be given a component's id; it then resolves to the object that owns
    // the component, with no type test.
    if (t.kind == FieldKind::ObjectRef) {
        if (field) t.setObject(field, target.component ? target.component->gameObject() : target.object);
        return;
    }
    Object* c = ResolveComponent(target, *t.targetType, t.accepts, ctx, path, id);
    if (field) t.setObject(field, c);
}

// A dry run of an asset load: the file's type and fields, and the assets it names, without making any.
void CheckAssetFile(const std::string& key, const std::type_info& wanted, const DecodeContext& ctx,
                    const std::string& path) {
    const std::string file = AssetCache::AssetFile(key);
    Json j;
    const TypeInfo& type = ReadAssetFile(file, j);
    const std::string& typeName = type.name;
    // When the registry does not know the wanted type the comparison is skipped, and the accepts
    // test after a real load decides.
    if (TypeRegistry::Find(wanted) && !type.IsA(wanted))
        ctx.Fail(path, "asset '" + key + "' is a " + typeName + ", not a " + TypeRegistry::NameOf(wanted));
    // The type test above runs for every reference, since two fields may want the same asset as
    // different types, but the contents are checked once per key. Inserting the key before
    // descending also ends cycles: if A names B and B names A, the second visit to A returns here.
    if (!ctx.checkedAssets || !ctx.checkedAssets->insert(key).second) return;
    // The last path segment labels the errors: "items/sword" has its slash at 5, so the text from
    // 6, "sword", is used. A key without a slash is used whole.
    const std::string stem = key.substr(key.rfind('/') == std::string::npos ? 0 : key.rfind('/') + 1);
    // The nested check reports errors against the asset's own file, has no id table, and shares
    // checkedAssets so that the whole walk keeps one visited set.
    DecodeContext inner{
        file, "asset '" + stem + "' (" + typeName + ")", true, nullptr, ctx.cache, ctx.checkedAssets};
    // The null object makes this a pure check. "type" is reserved because it is not a field and
    // would otherwise fail as an unknown one.
    DecodeFields(type, nullptr, j, inner, {"type"});
}

// The path in the JSON is first turned into a key; the key identifies the asset in the cache and
// the file name derived from it is used on disk.
void DecodeAsset(const FieldType& t, void* field, const Json& v, const DecodeContext& ctx,
                 const std::string& path) {
    if (v.is_null()) {
        if (field) t.setObject(field, nullptr);
        return;
    }
    Expect(v.is_string(), "an asset path", v, ctx, path);
    const std::string key = AssetCache::AssetKey(v.get<std::string>());
    // Outside a dry run an asset already in the cache is accepted without looking for its file.
    const std::string file = AssetCache::AssetFile(key);
    // Loader threads must not look into the cache: a dry run checks the file only.
    if ((ctx.dryRun || !ctx.cache->Find(key)) && !ContentFileExists(file))
        ctx.Fail(path, "asset '" + key + "' not found (no " + file + ")");
    if (ctx.dryRun) return CheckAssetFile(key, *t.targetType, ctx, path);
    // Here the test runs on the loaded instance, so it also covers wanted types that the registry
    // cannot compare.
    DefinitionAsset* asset = ctx.cache->Load(key);
    if (!t.accepts(asset))
        ctx.Fail(path, "asset '" + key + "' is a " + asset->TypeName() + ", not a " +
                           TypeRegistry::NameOf(*t.targetType));
    if (field) t.setObject(field, asset);
}

void DecodePrefab(const FieldType& t, void* field, const Json& v, const DecodeContext& ctx,
                  const std::string& path) {
    if (v.is_null()) {
        if (field) t.setPrefab(field, nullptr);
        return;
    }
    Expect(v.is_string(), "a prefab path", v, ctx, path);
    const std::string key = AssetCache::PrefabKey(v.get<std::string>());
    const std::string file = AssetCache::PrefabFile(key);
    if (!ContentFileExists(file)) ctx.Fail(path, "prefab '" + key + "' not found (no " + file + ")");
    // A field that takes any GameObject, or whose type is unregistered, sets no demand on the
    // prefab's root, so the component checks below are skipped.
    const bool typed = *t.targetType != typeid(GameObject) && TypeRegistry::Find(*t.targetType);
    if (ctx.dryRun) {
        // A prefab may name itself (a spawner of its own kind); its check waits for the real load.
        if (!typed || ctx.cache->IsCheckingPrefab(key)) return;
        // The dry run needs only the parsed document: one root type that is, or derives from, the
        // wanted type is enough.
        auto doc = ctx.cache->PrefabDoc(key);
        for (const TypeInfo* rt : doc->rootTypes)
            if (rt->IsA(*t.targetType)) return;
        ctx.Fail(path, "prefab '" + key + "' has no " + TypeRegistry::NameOf(*t.targetType) + " on its root");
    }
    // From here on the prefab is really loaded, and the root test is repeated because the dry run
    // let prefabs still being checked go through.
    Prefab* prefab = ctx.cache->LoadPrefab(key);
    if (typed && !prefab->RootHas(*t.targetType))
        ctx.Fail(path, "prefab '" + key + "' has no " + TypeRegistry::NameOf(*t.targetType) + " on its root");
    if (field) t.setPrefab(field, prefab);
}

// A null arg means the binding has no "argument" key, which differs from a JSON null: the latter
// is a given argument and is accepted for objects and assets.
MethodArg DecodeArgument(const MethodInfo& m, const Json* arg, const DecodeContext& ctx,
                         const std::string& path) {
    // Indexed by the numeric value of argKind, so the entries must stay in the order of
    // MethodArgKind, and a new kind needs an entry here.
    static const char* kNames[] = {"no", "an int", "a float", "a bool", "a string", "an object", "an asset"};
    const std::string kind = kNames[static_cast<int>(m.argKind)];
    if (m.argKind == MethodArgKind::None) {
        if (arg) ctx.Fail(path, "method " + m.typeName + "." + m.name + " takes no argument");
        return {};
    }
    if (!arg) ctx.Fail(path, "method " + m.typeName + "." + m.name + " takes " + kind + " argument");
    const Json& v = *arg;
    switch (m.argKind) {
        case MethodArgKind::Int: {
            // Decoding into a local gives arguments the same 32-bit range check as Int fields.
            int32_t n = 0;
            DecodeInt(&n, v, ctx, path, false);
            return MethodArg(n);
        }
        case MethodArgKind::Float:
            Expect(v.is_number(), "a number", v, ctx, path);
            return MethodArg(v.get<float>());
        case MethodArgKind::Bool:
            Expect(v.is_boolean(), "a boolean", v, ctx, path);
            return MethodArg(v.get<bool>());
        case MethodArgKind::String:
            Expect(v.is_string(), "a string", v, ctx, path);
            return MethodArg(v.get<std::string>());
        case MethodArgKind::Asset: {
            // A makeshift FieldType lets DecodeAsset serve arguments too. A method without an
            // argument type gets void as the wanted type, and m.acceptsArg does the real test.
            FieldType t{FieldKind::Asset, &typeid(void), m.argType ? m.argType : &typeid(void)};
            t.accepts = m.acceptsArg;
            Object* asset = nullptr;
            // The "field" is the local pointer above, so storing is a plain assignment. The
            // pointer stays null for JSON null and in a dry run, where DecodeAsset returns before
            // storing.
            t.setObject = [](void* f, Object* o) { *static_cast<Object**>(f) = o; };
            DecodeAsset(t, &asset, v, ctx, path);
            return MethodArg(asset);
        }
        case MethodArgKind::Object: {
            if (v.is_null()) return MethodArg(static_cast<Object*>(nullptr));
            const IdTarget& target = FindId(v, ctx, path);
            // A dry run confirms only that the id exists; whether the object suits the method is
            // found out on the live instance.
            if (ctx.dryRun) return {};
            GameObject* go = target.component ? target.component->gameObject() : target.object;
            // The object itself is offered first, for methods that take a GameObject, and only
            // then are its components searched.
            if (m.acceptsArg(go)) return MethodArg(static_cast<Object*>(go));
            return MethodArg(
                ResolveComponent(target, *m.argType, m.acceptsArg, ctx, path, v.get<std::string>()));
        }
        case MethodArgKind::None:
            break;
    }
    return {};
}

// The component of the target that the binding names: by registered type when the name is registered,
// else by the method's own type test.
Component* BindingTarget(const IdTarget& target, const TypeInfo* named, const MethodInfo& m,
                         const DecodeContext& ctx, const std::string& path, const std::string& typeName) {
    // isTarget asks whether the method can be called on the component at all. If the binding's
    // type name is registered, the component's dynamic type must also be that type or derive from
    // it, so a sibling class sharing the method is not picked by mistake.
    auto fits = [&](Component* c) {
        if (!m.isTarget(c)) return false;
        if (!named) return true;
        const TypeInfo* actual = TypeRegistry::Find(typeid(*c));
        return actual && actual->IsA(*named->cppType);
    };
    if (ctx.dryRun) {
        // An unregistered name leaves nothing to compare with the recorded types, so the decision
        // waits for isTarget on real components.
        if (!named) return nullptr;
        if (target.componentType) {
            if (!target.componentType->IsA(*named->cppType))
                ctx.Fail(path, target.label + " is not a " + typeName);
            return nullptr;
        }
        for (const TypeInfo* t : target.types)
            if (t->IsA(*named->cppType)) return nullptr;
        ctx.Fail(path, target.label + " has no " + typeName);
    }
    if (target.component) {
        if (!fits(target.component)) ctx.Fail(path, target.label + " is not a " + typeName);
        return target.component;
    }
    // As with references, the first component that fits is bound.
    for (const auto& c : target.object->Components())
        if (fits(c.get())) return c.get();
    ctx.Fail(path, target.label + " has no " + typeName);
}

void DecodeEvent(void* field, const Json& v, const DecodeContext& ctx, const std::string& path) {
    Expect(v.is_array(), "a list of bindings", v, ctx, path);
    auto* event = static_cast<BoundEvent*>(field);
    // Clearing first makes the JSON list replace earlier bindings, so an empty list leaves the
    // event with none.
    if (event) event->Clear();
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string p = path + "[" + std::to_string(i) + "]";
        const Json& b = v[i];
        Expect(b.is_object(), "a binding {target, component, method}", b, ctx, p);
        // Rejecting stray keys catches typing errors: "argumnet" fails instead of silently leaving
        // the argument out.
        for (const auto& [key, value] : b.items())
            if (key != "target" && key != "component" && key != "method" && key != "argument")
                ctx.Fail(p + "." + key, "unknown key in a binding");
        if (!b.contains("target")) ctx.Fail(p, "a binding needs a \"target\"");
        if (!b.contains("method") || !b["method"].is_string())
            ctx.Fail(p + ".method", "a binding needs a method name");
        const IdTarget& target = FindId(b["target"], ctx, p + ".target");
        std::string typeName;
        if (b.contains("component")) {
            Expect(b["component"].is_string(), "a component type name", b["component"], ctx,
                   p + ".component");
            typeName = b["component"].get<std::string>();
        } else if (target.componentType) {
            // The "component" key may be left out only when the target id names a component, whose
            // type then stands in for it.
            typeName = target.componentType->name;
        } else {
            ctx.Fail(p + ".component", "a binding needs a \"component\" type");
        }
        const std::string method = b["method"].get<std::string>();
        // The method is looked up under the binding's type name, so a known method name under the
        // wrong type also fails.
        const MethodInfo* m = MethodRegistry::Find(typeName, method);
        if (!m) ctx.Fail(p + ".method", "no bindable method " + typeName + "." + method);
        const TypeInfo* named = TypeRegistry::Find(typeName);
        Component* c = BindingTarget(target, named, *m, ctx, p + ".target", typeName);
        MethodArg arg =
            DecodeArgument(*m, b.contains("argument") ? &b["argument"] : nullptr, ctx, p + ".argument");
        // Bindings are added in file order. If a later one fails, the earlier ones are already in
        // the event.
        if (event) event->AddResolved(c, m, std::move(arg));
    }
}

}  // namespace

// The field must point to storage of exactly the type t describes, as the casts below cannot check
// it, or be null to check only.
void DecodeValue(const FieldType& t, void* field, const Json& v, const DecodeContext& ctx,
                 const std::string& path) {
    switch (t.kind) {
        case FieldKind::Bool:
            Expect(v.is_boolean(), "a boolean", v, ctx, path);
            if (field) *static_cast<bool*>(field) = v.get<bool>();
            return;
        case FieldKind::Int:
            return DecodeInt(field, v, ctx, path, false);
        case FieldKind::Int64:
            return DecodeInt(field, v, ctx, path, true);
        case FieldKind::Float:
            // Whole numbers are fine for floating-point fields: 3 is accepted here, while 3.0 is
            // refused for an Int.
            Expect(v.is_number(), "a number", v, ctx, path);
            if (field) *static_cast<float*>(field) = v.get<float>();
            return;
        case FieldKind::Double:
            Expect(v.is_number(), "a number", v, ctx, path);
            if (field) *static_cast<double*>(field) = v.get<double>();
            return;
        case FieldKind::String:
            Expect(v.is_string(), "a string", v, ctx, path);
            if (field) *static_cast<std::string*>(field) = v.get<std::string>();
            return;
        case FieldKind::Vec2:
            return DecodeFloats<Vec2, 2>(field, v, ctx, path, "[x, y]");
        case FieldKind::Vec3:
            return DecodeFloats<Vec3, 3>(field, v, ctx, path, "[x, y, z]");
        case FieldKind::Vec4:
            return DecodeFloats<Vec4, 4>(field, v, ctx, path, "[x, y, z, w]");
        case FieldKind::Quat: {
            // Rotations are written as three Euler angles in degrees. They go into a local, so the
            // list is checked even when field is null, and the quaternion is built only when there
            // is somewhere to put it.
            Vec3 euler{0.f};
            DecodeFloats<Vec3, 3>(&euler, v, ctx, path, "Euler degrees [x, y, z]");
            if (field) *static_cast<Quat*>(field) = math::FromEuler(euler);
            return;
        }
        case FieldKind::Enum:
            return DecodeEnum(t, field, v, ctx, path);
        case FieldKind::Asset:
            return DecodeAsset(t, field, v, ctx, path);
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return DecodeReference(t, field, v, ctx, path);
        case FieldKind::Prefab:
            return DecodePrefab(t, field, v, ctx, path);
        case FieldKind::Vector: {
            Expect(v.is_array(), "a list", v, ctx, path);
            // The list takes its final size before any element is decoded, so that t.at has an
            // element to address for each index.
            if (field) t.resize(field, v.size());
            for (size_t i = 0; i < v.size(); ++i)
                DecodeValue(*t.element, field ? t.at(field, i) : nullptr, v[i], ctx,
                            path + "[" + std::to_string(i) + "]");
            return;
        }
        case FieldKind::Struct: {
            Expect(v.is_object(), "an object of fields", v, ctx, path);
            // The prefix extends the error path: field "hp" inside "stats" is reported as
            // "stats.hp".
            DecodeFields(t.structType(), field, v, ctx, {}, path + ".");
            return;
        }
        case FieldKind::Event:
            return DecodeEvent(field, v, ctx, path);
    }
}

// Fields the JSON does not mention keep the value they have in object, so defaults must be in
// place before the call. Reserved keys are left to the caller.
void DecodeFields(const TypeInfo& type, void* object, const Json& j, const DecodeContext& ctx,
                  std::initializer_list<std::string_view> reserved, const std::string& prefix) {
    for (const auto& [key, value] : j.items()) {
        bool skip = false;
        for (std::string_view r : reserved) skip = skip || key == r;
        if (skip) continue;
        const FieldInfo* f = type.FindField(key);
        if (!f) ctx.Fail(prefix + key, "unknown field of " + type.DisplayName());
        DecodeValue(*f->type, object ? type.FieldAddress(*f, object) : nullptr, value, ctx, prefix + key);
    }
    // Runs after the keys, so an unknown key or bad value is reported before a missing field. A
    // key whose value is null counts as present.
    type.ForEachField([&](const FieldInfo& f) {
        if (f.required && !j.contains(f.name)) ctx.Fail(prefix + f.name, "is required");
    });
}

}  // namespace qv
