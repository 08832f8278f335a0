#pragma once
// Internal to the content loader: values that name a definition asset or a prefab by path.
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/core/FieldDecoder.h"

namespace qv {

class Object;

// An asset that a value names, loaded (the first time) and checked against the wanted type at each write.
class AssetReference {
  public:
    AssetReference(std::string key, const std::type_info& wanted, bool (*accepts)(Object*), std::string path);
    Object* Resolve(const WriteContext& ctx) const;

  private:
    std::string _key;
    const std::type_info* _wanted;
    bool (*_accepts)(Object*);
    std::string _path;
};

// An asset path (or null: none).
std::optional<AssetReference> DecodeAssetPath(const Json& v, const std::type_info& wanted,
                                              bool (*accepts)(Object*), const DecodeContext& ctx,
                                              const std::string& path);

FieldWriter DecodeAsset(const FieldType& type, const Json& value, const DecodeContext& ctx,
                        const std::string& path);
FieldWriter DecodePrefab(const FieldType& type, const Json& value, const DecodeContext& ctx,
                         const std::string& path);

}  // namespace qv
