/*
 * Turns content files into JSON and checks their outer shape before anything decodes the fields.
 * Read does the file access and parsing for the asset, prefab and scene readers, which then check
 * the top-level keys and return the part that matters. Faults are thrown as ContentError with the
 * file and, where one is to blame, the key.
 */
#include "engine/core/ContentFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Content.h"
#include "engine/core/ContentError.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

std::string JsonTypeName(const Json& v) {
    // Integers also count as numbers, so this test comes first: 3 gives "an integer", 3.5 "a
    // number".
    if (v.is_number_integer()) return "an integer";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "a boolean";
    if (v.is_null()) return "null";
    if (v.is_array()) return "an array";
    return "an object";
}

Json ContentFile::Read(const std::string& file) {
    std::ifstream in(Content::PathOf(file), std::ios::binary);
    if (!in) throw ContentError(file, "", "", "file not found or unreadable");
    std::stringstream text;
    text << in.rdbuf();
    try {
        // The flags after the null callback turn on exceptions, which the catch below relies on,
        // and skipping of comments.
        return Json::parse(text.str(), nullptr, true, true);
    } catch (const Json::exception& e) {
        // Number overflows (1e400) come as out_of_range, not as parse errors.
        throw ContentError(file, "", "", std::string("malformed JSON: ") + e.what());
    }
}

bool ContentFile::Exists(const std::string& file) {
    std::error_code ec;
    // With the error code, a failed file query gives false instead of throwing.
    return std::filesystem::is_regular_file(Content::PathOf(file), ec);
}

const TypeInfo& ContentFile::ReadAsset(const std::string& file, Json& out) {
    // Filled before the checks, so after a throw out may already hold the rejected JSON.
    out = Read(file);
    if (!out.is_object()) throw ContentError(file, "", "", "an asset file must hold a JSON object");
    if (!out.contains("type") || !out["type"].is_string())
        throw ContentError(file, "", "type", "an asset file needs a \"type\" name");
    const std::string typeName = out["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->category != TypeCategory::Asset)
        throw ContentError(file, "", "type", "unknown asset type '" + typeName + "'");
    if (!type->createAsset) throw ContentError(file, "", "type", "asset type '" + typeName + "' is abstract");
    return *type;
}

// Null covers a missing or non-string type name as well as an unregistered one, but Read still
// throws on a missing or malformed file. The category is not checked, so the result need not be an
// asset type.
const TypeInfo* ContentFile::PeekAssetType(const std::string& file) {
    const Json j = Read(file);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) return nullptr;
    return TypeRegistry::Find(j["type"].get<std::string>());
}

Json ContentFile::ReadPrefabRoot(const std::string& file) {
    Json j = Read(file);
    if (!j.is_object() || !j.contains("root"))
        throw ContentError(file, "", "root", "a prefab file holds {\"root\": {an object}}");
    for (const auto& [k, v] : j.items())
        if (k != "root") throw ContentError(file, "", k, "unknown key of a prefab file");
    return std::move(j["root"]);
}

Json ContentFile::ReadSceneObjects(const std::string& file) {
    Json j = Read(file);
    if (!j.is_object()) throw ContentError(file, "", "", "a scene file holds {\"objects\": [...]}");
    for (const auto& [k, v] : j.items())
        if (k != "objects") throw ContentError(file, "", k, "unknown key of a scene file");
    // An empty scene is valid: {} gives an empty list, while {"objects": null} is an error.
    if (!j.contains("objects")) return Json::array();
    if (!j["objects"].is_array())
        throw ContentError(file, "", "objects",
                           "expects a list of objects, got " + JsonTypeName(j["objects"]));
    return std::move(j["objects"]);
}

}  // namespace qv
