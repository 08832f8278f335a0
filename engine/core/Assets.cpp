/*
 * Forwards loading, lookup, clearing and adoption to whatever AssetCache::Current() returns at the
 * time of the call, so no state is kept here. The typed Load in the header builds on the untyped
 * one and ends in ThrowWrongType when its cast fails.
 */
#include "engine/core/Assets.h"

#include "engine/core/AssetCache.h"
#include "engine/core/ContentError.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

DefinitionAsset* Assets::Load(std::string_view path) {
    return AssetCache::Current().Load(path);
}

std::vector<DefinitionAsset*> Assets::LoadAll(std::string_view folder, const std::type_info& type,
                                              bool (*accepts)(DefinitionAsset*)) {
    return AssetCache::Current().LoadAll(folder, type, accepts);
}

Prefab* Assets::LoadPrefab(std::string_view path) {
    return AssetCache::Current().LoadPrefab(path);
}

// Find takes a normalised key, hence the AssetKey call; asking does not load the asset.
bool Assets::IsLoaded(std::string_view path) {
    return AssetCache::Current().Find(AssetCache::AssetKey(path)) != nullptr;
}

void Assets::UnloadAll() {
    AssetCache::Current().Clear();
}

void Assets::Adopt(std::unique_ptr<DefinitionAsset> asset) {
    AssetCache::Current().Adopt(std::move(asset));
}

// An empty type name is shown as "?" in the message.
void Assets::ThrowWrongType(const DefinitionAsset& asset, const std::type_info& wanted) {
    throw ContentError(AssetCache::AssetFile(asset.Path()), asset.Name(), "",
                       "is a " + (asset.TypeName().empty() ? std::string("?") : asset.TypeName()) +
                           ", not a " + TypeRegistry::NameOf(wanted));
}

}  // namespace qv
