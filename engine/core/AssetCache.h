#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/EngineService.h"
#include "engine/core/Prefab.h"

namespace qv {

struct ObjectTemplate;

// The running engine's loaded assets and prefabs (reached through Assets). Decoded prefab files may be
// read from a loader thread, so they sit behind a mutex; assets and prefab objects are main-thread only.
class AssetCache final : public EngineService {
  public:
    AssetCache();
    ~AssetCache() override;

    static AssetCache& Current();

    DefinitionAsset* Load(std::string_view path);
    DefinitionAsset* Find(const std::string& key) const;
    void Adopt(std::unique_ptr<DefinitionAsset> asset);
    std::vector<DefinitionAsset*> LoadAll(std::string_view folder, const std::type_info& type,
                                          bool (*accepts)(DefinitionAsset*));
    Prefab* LoadPrefab(std::string_view path);
    // Reads a loaded asset's file again and writes its fields into the same asset, so every reference
    // to it sees the new values; fields left out of the file, and read-only ones, keep theirs. Then
    // OnValidate. A bad file throws ContentError and leaves the asset as it was.
    void ReloadAsset(const std::string& key);
    // Decodes a loaded prefab's file again: instances made from now on, and scenes decoded from now on,
    // follow it (prefabs holding an instance of it keep the old one). Throws ContentError on a bad file.
    void ReloadPrefab(const std::string& key);
    bool HasPrefab(const std::string& key) const { return _prefabs.count(key) != 0; }
    // Every loaded asset, by key.
    std::vector<DefinitionAsset*> Loaded() const;
    // A prefab file, decoded and checked once; thread-safe.
    std::shared_ptr<const ObjectTemplate> PrefabTemplate(const std::string& key);
    // Whether this thread is checking that prefab file right now (a prefab naming itself).
    static bool IsCheckingPrefab(const std::string& key);
    void Clear();

    // "data/Money" from "asset:data/Money.asset.json" and the like.
    static std::string AssetKey(std::string_view path);
    static std::string PrefabKey(std::string_view path);
    static std::string AssetFile(const std::string& key);
    static std::string PrefabFile(const std::string& key);

  private:
    void LoadOne(const std::string& key);
    std::shared_ptr<const ObjectTemplate> ReadPrefab(const std::string& key);

    std::map<std::string, std::unique_ptr<DefinitionAsset>, std::less<>> _assets;
    std::vector<std::unique_ptr<DefinitionAsset>> _created;
    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> _prefabs;
    std::mutex _templateMutex;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> _templates;
    // Assets loaded by the outermost Load in progress: enabled together when it succeeds, all dropped
    // when it fails, so that no asset keeps a pointer to one that failed.
    std::vector<std::string> _session;
    int _loadDepth = 0;
};

}  // namespace qv
