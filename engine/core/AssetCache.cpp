#include "engine/core/AssetCache.h"

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"

namespace qv {

AssetCache::AssetCache() = default;
AssetCache::~AssetCache() = default;

AssetCache& AssetCache::Current() {
    return Engine::Instance().Service<AssetCache>();
}

DefinitionAsset* AssetCache::Load(std::string_view path) {
    throw ContentError(AssetFile(AssetKey(path)), "", "", "asset loading is not ready yet");
}

DefinitionAsset* AssetCache::Find(const std::string& key) const {
    auto it = _assets.find(key);
    return it == _assets.end() ? nullptr : it->second.get();
}

std::vector<DefinitionAsset*> AssetCache::LoadAll(std::string_view, const std::type_info&,
                                                  bool (*)(DefinitionAsset*)) {
    return {};
}

void AssetCache::Adopt(std::unique_ptr<DefinitionAsset> asset) {
    DefinitionAsset* raw = asset.get();
    _created.push_back(std::move(asset));
    raw->OnEnable();
}

Prefab* AssetCache::LoadPrefab(std::string_view path) {
    throw ContentError(PrefabFile(PrefabKey(path)), "", "", "prefab loading is not ready yet");
}

std::shared_ptr<const PrefabDocument> AssetCache::PrefabDoc(const std::string&) {
    return nullptr;
}

void AssetCache::Clear() {
    _prefabs.clear();
    {
        std::lock_guard lock(_docMutex);
        _docs.clear();
    }
    _assets.clear();
    _created.clear();
}

std::string AssetCache::AssetKey(std::string_view path) {
    return std::string(path);
}

std::string AssetCache::PrefabKey(std::string_view path) {
    return std::string(path);
}

std::string AssetCache::AssetFile(const std::string& key) {
    return key + ".asset.json";
}

std::string AssetCache::PrefabFile(const std::string& key) {
    return key + ".prefab.json";
}

}  // namespace qv
