#pragma once
// Internal to the content loader.
#include <string>

#include "engine/core/ContentJson.h"

namespace qv {

struct TypeInfo;

// Reading content files. Paths are relative to the content root and are what errors name.
class ContentFile {
  public:
    // Parses a content file (comments allowed).
    static Json Read(const std::string& file);
    static bool Exists(const std::string& file);
    // A definition asset file into out; returns the registered, concrete asset type it names.
    static const TypeInfo& ReadAsset(const std::string& file, Json& out);
    // The registered type an asset file names, or null (a peek that judges nothing but the JSON).
    static const TypeInfo* PeekAssetType(const std::string& file);
    // The root object of a prefab file.
    static Json ReadPrefabRoot(const std::string& file);
    // The list of root objects of a scene file.
    static Json ReadSceneObjects(const std::string& file);
};

}  // namespace qv
