/*
 * Turns JSON into FieldWriter closures: all checking of a value happens while decoding, and
 * storing is put off until a writer is called with a field's address. DecodeFields pairs each key
 * with its registered field, and DecodeValue picks the decoder by kind, recursing for lists and
 * structs. Plain values and enums travel inside their writers, so the JSON is not needed
 * afterwards. List and struct writers keep references to the type descriptions, which must
 * therefore outlive them. Errors are thrown as ContentError through DecodeContext::Fail.
 */
#include "engine/core/FieldDecoder.h"

#include <limits>
#include <type_traits>

#include "engine/core/AssetReferences.h"
#include "engine/core/ContentError.h"
#include "engine/core/EventBindings.h"
#include "engine/core/ObjectReferences.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// Throws in every case, and callers depend on it: they carry on after a failed test without a
// return of their own.
void DecodeContext::Fail(const std::string& field, const std::string& problem) const {
    throw ContentError(file, object, field, problem);
}

void Expect(bool ok, const char* what, const Json& v, const DecodeContext& ctx, const std::string& path) {
    if (!ok) ctx.Fail(path, std::string("expects ") + what + ", got " + JsonTypeName(v));
}

namespace {

// All N elements are checked before the first conversion, and the length must match exactly, so no
// component is left at a default.
template <class V, int N>
V DecodeFloats(const Json& v, const DecodeContext& ctx, const std::string& path, const char* what) {
    Expect(v.is_array() && v.size() == N, what, v, ctx, path);
    for (const Json& e : v) Expect(e.is_number(), what, v, ctx, path);
    V out{};
    for (int i = 0; i < N; ++i) out[i] = v[static_cast<size_t>(i)].get<float>();
    return out;
}

// Returns 64 bits for both widths; with wide false the range test guarantees that the caller's
// cast to int32_t keeps the number.
int64_t DecodeInteger(const Json& v, const DecodeContext& ctx, const std::string& path, bool wide) {
    Expect(v.is_number_integer(), "an integer", v, ctx, path);
    // Unsigned values above the int64_t maximum must be stopped before get<int64_t>, which would
    // turn them negative.
    if (v.is_number_unsigned() &&
        v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        ctx.Fail(path, "integer out of range");
    const int64_t n = v.get<int64_t>();
    if (!wide && (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()))
        ctx.Fail(path, "integer " + std::to_string(n) + " does not fit 32 bits");
    return n;
}

// The writer copies its value out instead of moving it, so it can be run on one instance after
// another with the same result. The field passed in must really be a T.
template <class T>
FieldWriter Assign(T value) {
    return [value = std::move(value)](void* field, const WriteContext&) { *static_cast<T*>(field) = value; };
}

// The value is decoded right here, not when the writer runs, so bad input throws before a writer
// exists.
template <class T>
FieldWriter Plain(const Json& v, const DecodeContext& ctx, const std::string& path) {
    return Assign(DecodePlain<T>(v, ctx, path));
}

FieldWriter DecodeEnum(const FieldType& t, const Json& v, const DecodeContext& ctx, const std::string& path) {
    const EnumInfo* e = TypeRegistry::FindEnum(*t.targetType);
    if (!e) ctx.Fail(path, "enum " + TypeRegistry::NameOf(*t.targetType) + " is not registered");
    Expect(v.is_string(), "the name of a value", v, ctx, path);
    int64_t value = 0;
    if (!e->ValueOf(v.get<std::string>(), value)) {
        std::string names;
        for (const auto& [n, x] : e->values) names += (names.empty() ? "" : ", ") + n;
        ctx.Fail(path, "unknown " + e->name + " '" + v.get<std::string>() + "' (one of: " + names + ")");
    }
    // Captures the setter and the number instead of t, so this writer does not depend on the field
    // description staying alive.
    return [set = t.setEnum, value](void* field, const WriteContext&) { set(field, value); };
}

// Each element becomes its own writer, with its index in the error path, as in "waves[0]". An
// empty list still gives a writer, one that resizes the field to zero.
FieldWriter DecodeVector(const FieldType& t, const Json& v, const DecodeContext& ctx,
                         const std::string& path) {
    Expect(v.is_array(), "a list", v, ctx, path);
    std::vector<FieldWriter> elements;
    elements.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        elements.push_back(DecodeValue(*t.element, v[i], ctx, path + "[" + std::to_string(i) + "]"));
    // t is held by reference because resize and at are needed on each run.
    return [&t, elements = std::move(elements)](void* field, const WriteContext& out) {
        // Resizing comes first so that t.at has an element for every index, and it makes the field
        // match the JSON length whatever it held before.
        t.resize(field, elements.size());
        for (size_t i = 0; i < elements.size(); ++i) elements[i](t.at(field, i), out);
    };
}

FieldWriter DecodeStruct(const FieldType& t, const Json& v, const DecodeContext& ctx,
                         const std::string& path) {
    Expect(v.is_object(), "an object of fields", v, ctx, path);
    const TypeInfo& type = t.structType();
    // The initializer in the capture runs when the lambda is created, so nested fields are checked
    // during decoding and the body only stores them.
    return [&type, fields = DecodeFields(type, v, ctx, {}, path + ".")](
               void* field, const WriteContext& out) { WriteFields(type, field, fields, out); };
}

}  // namespace

// Checks and converts in one step, returning the value itself. The branch is chosen at compile
// time, so each instantiation contains the code for its own T alone.
template <class T>
T DecodePlain(const Json& v, const DecodeContext& ctx, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        Expect(v.is_boolean(), "a boolean", v, ctx, path);
        return v.get<bool>();
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        // DecodeInteger gets wide as true only for int64_t, so the 32-bit case has been
        // range-checked before this cast.
        return static_cast<T>(DecodeInteger(v, ctx, path, std::is_same_v<T, int64_t>));
    } else if constexpr (std::is_floating_point_v<T>) {
        // Integers pass as numbers, so 5 is valid for a float or double.
        Expect(v.is_number(), "a number", v, ctx, path);
        return v.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        Expect(v.is_string(), "a string", v, ctx, path);
        return v.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec2>) {
        return DecodeFloats<Vec2, 2>(v, ctx, path, "[x, y]");
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return DecodeFloats<Vec3, 3>(v, ctx, path, "[x, y, z]");
    } else if constexpr (std::is_same_v<T, Vec4>) {
        return DecodeFloats<Vec4, 4>(v, ctx, path, "[x, y, z, w]");
    } else {
        // The condition depends on T, so it stops compilation only when an unsupported type is
        // really used.
        static_assert(std::is_same_v<T, Quat>);
        return math::FromEuler(DecodeFloats<Vec3, 3>(v, ctx, path, "Euler degrees [x, y, z]"));
    }
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A new plain type needs a branch above and a line in this list.
template bool DecodePlain<bool>(const Json&, const DecodeContext&, const std::string&);
template int32_t DecodePlain<int32_t>(const Json&, const DecodeContext&, const std::string&);
template int64_t DecodePlain<int64_t>(const Json&, const DecodeContext&, const std::string&);
template float DecodePlain<float>(const Json&, const DecodeContext&, const std::string&);
template double DecodePlain<double>(const Json&, const DecodeContext&, const std::string&);
template std::string DecodePlain<std::string>(const Json&, const DecodeContext&, const std::string&);
template Vec2 DecodePlain<Vec2>(const Json&, const DecodeContext&, const std::string&);
template Vec3 DecodePlain<Vec3>(const Json&, const DecodeContext&, const std::string&);
template Vec4 DecodePlain<Vec4>(const Json&, const DecodeContext&, const std::string&);
template Quat DecodePlain<Quat>(const Json&, const DecodeContext&, const std::string&);

// The writer may refer to t after this call returns, so t must not be a temporary.
FieldWriter DecodeValue(const FieldType& t, const Json& v, const DecodeContext& ctx,
                        const std::string& path) {
    switch (t.kind) {
        case FieldKind::Bool:
            return Plain<bool>(v, ctx, path);
        case FieldKind::Int:
            return Plain<int32_t>(v, ctx, path);
        case FieldKind::Int64:
            return Plain<int64_t>(v, ctx, path);
        case FieldKind::Float:
            return Plain<float>(v, ctx, path);
        case FieldKind::Double:
            return Plain<double>(v, ctx, path);
        case FieldKind::String:
            return Plain<std::string>(v, ctx, path);
        case FieldKind::Vec2:
            return Plain<Vec2>(v, ctx, path);
        case FieldKind::Vec3:
            return Plain<Vec3>(v, ctx, path);
        case FieldKind::Vec4:
            return Plain<Vec4>(v, ctx, path);
        case FieldKind::Quat:
            return Plain<Quat>(v, ctx, path);
        case FieldKind::Enum:
            return DecodeEnum(t, v, ctx, path);
        case FieldKind::Asset:
            return DecodeAsset(t, v, ctx, path);
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            return DecodeReference(t, v, ctx, path);
        case FieldKind::Prefab:
            return DecodePrefab(t, v, ctx, path);
        case FieldKind::Vector:
            return DecodeVector(t, v, ctx, path);
        case FieldKind::Struct:
            return DecodeStruct(t, v, ctx, path);
        case FieldKind::Event:
            return DecodeEvent(v, ctx, path);
    }
    // Reached only if kind holds a value outside the cases above. Fail throws, so no return is
    // needed.
    ctx.Fail(path, "unknown field kind");
}

// use is called as each key is decoded, before later keys and required fields have been checked. A
// callback with lasting effects must allow for an exception after some of its calls.
void DecodeFields(const TypeInfo& type, const Json& j, const DecodeContext& ctx,
                  std::initializer_list<std::string_view> reserved, const std::string& prefix,
                  const std::function<void(const FieldInfo&, FieldWriter)>& use) {
    for (const auto& [key, value] : j.items()) {
        bool skip = false;
        for (std::string_view r : reserved) skip = skip || key == r;
        if (skip) continue;
        const FieldInfo* f = type.FindField(key);
        if (!f) ctx.Fail(prefix + key, "unknown field of " + type.DisplayName());
        use(*f, DecodeValue(*f->type, value, ctx, prefix + key));
    }
    // Only presence is tested: a required key with a null value passes here and is judged by its
    // decoder.
    type.ForEachField([&](const FieldInfo& f) {
        if (f.required && !j.contains(f.name)) ctx.Fail(prefix + f.name, "is required");
    });
}

// Collects the writers in a local list, so the caller gets all of them or an exception, never a
// partial set. Each entry points to a FieldInfo of type, which has to stay alive as long as the
// list.
std::vector<FieldWrite> DecodeFields(const TypeInfo& type, const Json& j, const DecodeContext& ctx,
                                     std::initializer_list<std::string_view> reserved,
                                     const std::string& prefix) {
    std::vector<FieldWrite> fields;
    DecodeFields(type, j, ctx, reserved, prefix, [&](const FieldInfo& f, FieldWriter write) {
        fields.push_back({&f, std::move(write)});
    });
    return fields;
}

}  // namespace qv
