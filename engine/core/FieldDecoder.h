#pragma once
// Internal to the content loader: configured fields decoded from content files. Decoding checks a value
// and turns it into a FieldWriter, without touching any engine object, so that files can be checked on a
// loader thread and a prefab decoded once for all its instances.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ContentJson.h"
#include "engine/core/FieldWriter.h"

namespace qv {

class ReferenceChecks;

// What an id of a scene or prefab file stands for: an object of the decoded tree, or one of its
// components (both by index). The declared component types are all that is known before building.
struct IdTarget {
    static constexpr size_t kNone = SIZE_MAX;
    size_t object = 0;
    size_t component = kNone;                 // the id was given to this component
    const TypeInfo* componentType = nullptr;  // its type
    std::vector<const TypeInfo*> types;       // the object's declared component types
    std::string label;
};
using IdMap = std::map<std::string, IdTarget, std::less<>>;

struct DecodeContext {
    std::string file;
    std::string object;
    const IdMap* ids = nullptr;  // null in asset files
    AssetCache* cache = nullptr;
    // The one sign of a dry run. Trees (scenes and prefabs) are checked ahead of building, maybe on a loader
    // thread: the asset and prefab files their values name are checked here, never loaded. Null for an
    // asset file being loaded, whose values are written at once and load what they name.
    ReferenceChecks* checks = nullptr;

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;
};

void Expect(bool ok, const char* what, const Json& v, const DecodeContext& ctx, const std::string& path);

// A value of a plain kind (bool, int32_t, int64_t, float, double, std::string, Vec2, Vec3, Vec4, Quat),
// decoded at once.
template <class T>
T DecodePlain(const Json& v, const DecodeContext& ctx, const std::string& path);

FieldWriter DecodeValue(const FieldType& type, const Json& value, const DecodeContext& ctx,
                        const std::string& path);

// The configured fields of type from the keys of j, in their order, except the reserved ones; unknown
// keys fail, and so does a required field that is missing.
std::vector<FieldWrite> DecodeFields(const TypeInfo& type, const Json& j, const DecodeContext& ctx,
                                     std::initializer_list<std::string_view> reserved,
                                     const std::string& prefix = "");
// The same, handing each field to use as soon as it is decoded.
void DecodeFields(const TypeInfo& type, const Json& j, const DecodeContext& ctx,
                  std::initializer_list<std::string_view> reserved, const std::string& prefix,
                  const std::function<void(const FieldInfo&, FieldWriter)>& use);

}  // namespace qv
