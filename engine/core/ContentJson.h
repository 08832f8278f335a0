#pragma once
// Internal to the content loader: the only header that brings in the JSON library. Include it from
// content .cpp files only.
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/TypeInfo.h"

namespace qv {

class AssetCache;
class Component;
class GameObject;

using Json = nlohmann::json;

// Reads and parses a content file (comments allowed). file is the path shown in errors.
Json ReadContentJson(const std::string& file, const std::string& fullPath);
bool ContentFileExists(const std::string& file);
std::string JsonTypeName(const Json& v);
// Reads a definition asset file into out and returns the registered, concrete asset type it names.
const TypeInfo& ReadAssetFile(const std::string& file, Json& out);

// What an id of the file stands for. In a dry run (a check without engine objects) only the declared
// component types are known.
struct IdTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;           // the id was given to a component
    const TypeInfo* componentType = nullptr;  // its type
    std::vector<const TypeInfo*> types;       // the object's declared component types
    std::string label;
};
using IdMap = std::map<std::string, IdTarget, std::less<>>;

struct DecodeContext {
    std::string file;
    std::string object;
    bool dryRun = false;
    const IdMap* ids = nullptr;  // null in asset files
    AssetCache* cache = nullptr;
    // Dry runs: asset files already checked by this run.
    std::set<std::string>* checkedAssets = nullptr;

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw ContentError(file, object, field, problem);
    }
};

// field is null in a dry run.
void DecodeValue(const FieldType& type, void* field, const Json& value, const DecodeContext& ctx,
                 const std::string& path);
// The configured fields of type from the keys of j, except the reserved ones; unknown keys fail, and so
// does a required field that is missing.
void DecodeFields(const TypeInfo& type, void* object, const Json& j, const DecodeContext& ctx,
                  std::initializer_list<std::string_view> reserved, const std::string& prefix = "");

// A prefab file, parsed and checked once.
struct PrefabDocument {
    std::string key;
    std::string file;
    Json root;
    std::vector<const TypeInfo*> rootTypes;
};

}  // namespace qv
