/*
 * Turns a value in memory into JSON text by switching on its reflected kind. Vectors and structs
 * call back into Format for each part, so nesting of any depth takes the same path. Empty text
 * means "cannot be written" and travels outward: one such part empties the whole value around it.
 */
#include "engine/tuning/FieldText.h"

#include <charconv>
#include <cmath>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/FieldType.h"
#include "engine/core/JsonString.h"
#include "engine/core/Prefab.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"

namespace qv {
namespace {

// Works on T itself, because the shortest text depends on the type: 0.1f gives 0.1, while the same
// value widened to double would need 0.10000000149011612.
template <class T>
std::string Shortest(T v) {
    if (!std::isfinite(v)) return "0";  // JSON has no infinities: what a designer would write instead
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : "0";
}

std::string List(const float* v, int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + FieldText::Number(v[i]);
    return out + "]";
}

std::string Vector(const FieldType& type, const void* field) {
    // The cast only serves the accessor's signature; the elements are read, not changed.
    void* v = const_cast<void*>(field);
    std::string out = "[";
    for (size_t i = 0; i < type.size(field); ++i) {
        const std::string item = FieldText::Format(*type.element, type.at(v, i));
        // Dropping just this element would shift the positions of those after it, so the whole
        // vector is given up. A vector without elements is not a failure: it gives [].
        if (item.empty()) return {};
        out += (i ? ", " : "") + item;
    }
    return out + "]";
}

std::string Struct(const FieldType& type, const void* field) {
    const TypeInfo& info = type.structType();
    std::string out = "{";
    bool first = true;
    bool ok = true;
    // The visitor goes on after a failure, so ok remembers it and the partial text is thrown away
    // at the end. A struct without fields gives {}, one with a single field x gives { "x": 1 }.
    info.ForEachField([&](const FieldInfo& f) {
        const std::string value = FieldText::Format(*f.type, info.FieldAddress(f, const_cast<void*>(field)));
        if (value.empty()) ok = false;
        out += (first ? " " : ", ") + FieldText::Quote(f.name) + ": " + value;
        first = false;
    });
    return ok ? out + (first ? "}" : " }") : std::string();
}

}  // namespace

std::string FieldText::Number(float v) {
    return Shortest(v);
}

std::string FieldText::Number(double v) {
    return Shortest(v);
}

std::string FieldText::Quote(std::string_view text) {
    std::string out;
    AppendJsonString(out, text, JsonEscaping::Utf8);
    return out;
}

std::string FieldText::Format(const FieldType& type, const void* field) {
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(field) ? "true" : "false";
        case FieldKind::Int:
            return std::to_string(*static_cast<const int32_t*>(field));
        case FieldKind::Int64:
            return std::to_string(*static_cast<const int64_t*>(field));
        case FieldKind::Float:
            return Number(*static_cast<const float*>(field));
        case FieldKind::Double:
            return Number(*static_cast<const double*>(field));
        case FieldKind::String:
            return Quote(*static_cast<const std::string*>(field));
        case FieldKind::Vec2:
            return List(&static_cast<const Vec2*>(field)->x, 2);
        case FieldKind::Vec3:
            return List(&static_cast<const Vec3*>(field)->x, 3);
        case FieldKind::Vec4:
            return List(&static_cast<const Vec4*>(field)->x, 4);
        case FieldKind::Quat: {
            // A rotation goes out as three Euler angles, not as its four components.
            const Vec3 e = math::ToEuler(*static_cast<const Quat*>(field));
            return List(&e.x, 3);
        }
        case FieldKind::Enum: {
            // Empty when the enum is not registered or the value has no name in it; no bare number
            // is written in its place.
            const EnumInfo* e = TypeRegistry::FindEnum(*type.targetType);
            const std::string* name = e ? e->NameOf(type.getEnum(field)) : nullptr;
            return name ? Quote(*name) : std::string();
        }
        case FieldKind::Asset: {
            const auto* asset = dynamic_cast<const DefinitionAsset*>(type.getObject(field));
            if (!asset) return "null";
            // An asset without a path was not loaded from a file, so no text could refer to it;
            // that differs from no asset, which is a valid null.
            return asset->Path().empty() ? std::string() : Quote("asset:" + asset->Path());
        }
        case FieldKind::Prefab: {
            const Prefab* prefab = type.getPrefab(field);
            return prefab ? Quote("prefab:" + prefab->Path()) : "null";
        }
        case FieldKind::Vector:
            return Vector(type, field);
        case FieldKind::Struct:
            return Struct(type, field);
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::Event:
            return {};
    }
    return {};
}

}  // namespace qv
