#include "engine/core/AssetCache.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Content.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTreeBuilder.h"
#include "engine/core/TypeRegistry.h"

namespace qv {
namespace {

constexpr std::string_view kAssetSuffix = ".asset.json";
constexpr std::string_view kPrefabSuffix = ".prefab.json";

thread_local std::vector<std::string> t_checkingPrefabs;

std::string Key(std::string_view path, std::string_view prefix, std::string_view suffix) {
    if (path.starts_with(prefix)) path.remove_prefix(prefix.size());
    while (path.starts_with("/")) path.remove_prefix(1);
    if (path.ends_with(suffix)) path.remove_suffix(suffix.size());
    return std::string(path);
}

std::string StemOf(const std::string& key) {
    const size_t slash = key.rfind('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}

}  // namespace

const TypeInfo& ReadAssetFile(const std::string& file, Json& out) {
    out = ReadContentJson(file, Content::PathOf(file));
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

AssetCache::AssetCache() = default;

AssetCache::~AssetCache() {
    Clear();
}

AssetCache& AssetCache::Current() {
    return Engine::Instance().Service<AssetCache>();
}

std::string AssetCache::AssetKey(std::string_view path) {
    return Key(path, "asset:", kAssetSuffix);
}

std::string AssetCache::PrefabKey(std::string_view path) {
    return Key(path, "prefab:", kPrefabSuffix);
}

std::string AssetCache::AssetFile(const std::string& key) {
    return key + std::string(kAssetSuffix);
}

std::string AssetCache::PrefabFile(const std::string& key) {
    return key + std::string(kPrefabSuffix);
}

DefinitionAsset* AssetCache::Find(const std::string& key) const {
    auto it = _assets.find(key);
    return it == _assets.end() ? nullptr : it->second.get();
}

DefinitionAsset* AssetCache::Load(std::string_view path) {
    const std::string key = AssetKey(path);
    if (DefinitionAsset* a = Find(key)) return a;
    const bool outermost = _loadDepth == 0;
    ++_loadDepth;
    try {
        LoadOne(key);
    } catch (...) {
        --_loadDepth;
        if (outermost) {
            for (const std::string& k : _session) _assets.erase(k);
            _session.clear();
        }
        throw;
    }
    --_loadDepth;
    if (outermost) {
        const std::vector<std::string> loaded = std::move(_session);
        _session.clear();
        for (const std::string& k : loaded)
            if (DefinitionAsset* a = Find(k)) a->OnEnable();
    }
    return Find(key);
}

void AssetCache::LoadOne(const std::string& key) {
    const std::string file = AssetFile(key);
    if (!ContentFileExists(file)) throw ContentError(file, "", "", "asset file not found");
    Json j;
    const TypeInfo& type = ReadAssetFile(file, j);

    std::unique_ptr<DefinitionAsset> asset(type.createAsset());
    DefinitionAsset* raw = asset.get();
    raw->SetName(StemOf(key));
    raw->_path = key;
    raw->_typeName = type.name;
    // In the cache before its fields, so that assets referring back to it find it.
    _assets.emplace(key, std::move(asset));
    _session.push_back(key);
    const DecodeContext ctx{file, "asset '" + raw->Name() + "' (" + type.name + ")", false, nullptr, this};
    DecodeFields(type, type.fromObject(raw), j, ctx, {"type"});
}

std::vector<DefinitionAsset*> AssetCache::LoadAll(std::string_view folder, const std::type_info& type,
                                                  bool (*accepts)(DefinitionAsset*)) {
    namespace fs = std::filesystem;
    const std::string prefix = Key(folder, "asset:", "");
    const fs::path root = Content::Root();
    const fs::path dir = root / prefix;
    std::error_code ec;
    std::vector<std::string> keys;
    if (fs::is_directory(dir, ec)) {
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || !name.ends_with(kAssetSuffix)) continue;
            keys.push_back(AssetKey(fs::relative(entry.path(), root).generic_string()));
        }
    }
    std::sort(keys.begin(), keys.end());
    const TypeInfo* wanted = TypeRegistry::Find(type);
    std::vector<DefinitionAsset*> out;
    for (const std::string& key : keys) {
        if (!Find(key) && wanted) {
            // Peek at the type so that assets of other types are not loaded for nothing.
            const std::string file = AssetFile(key);
            const Json j = ReadContentJson(file, Content::PathOf(file));
            const TypeInfo* t = j.is_object() && j.contains("type") && j["type"].is_string()
                                    ? TypeRegistry::Find(j["type"].get<std::string>())
                                    : nullptr;
            if (t && !t->IsA(type)) continue;
        }
        DefinitionAsset* a = Load(key);
        if (accepts(a)) out.push_back(a);
    }
    return out;
}

void AssetCache::Adopt(std::unique_ptr<DefinitionAsset> asset) {
    DefinitionAsset* raw = asset.get();
    if (const TypeInfo* t = TypeRegistry::Find(typeid(*raw))) raw->_typeName = t->name;
    _created.push_back(std::move(asset));
    raw->OnEnable();
}

Prefab* AssetCache::LoadPrefab(std::string_view path) {
    const std::string key = PrefabKey(path);
    auto it = _prefabs.find(key);
    if (it != _prefabs.end()) return it->second.get();
    auto prefab = std::make_unique<Prefab>(PrefabDoc(key));
    Prefab* raw = prefab.get();
    _prefabs.emplace(key, std::move(prefab));
    return raw;
}

bool AssetCache::IsCheckingPrefab(const std::string& key) {
    return std::find(t_checkingPrefabs.begin(), t_checkingPrefabs.end(), key) != t_checkingPrefabs.end();
}

std::shared_ptr<const PrefabDocument> AssetCache::PrefabDoc(const std::string& key) {
    {
        std::lock_guard lock(_docMutex);
        auto it = _docs.find(key);
        if (it != _docs.end()) return it->second;
    }
    if (IsCheckingPrefab(key))
        throw ContentError(PrefabFile(key), "", "", "the prefab contains an instance of itself");
    t_checkingPrefabs.push_back(key);
    std::shared_ptr<const PrefabDocument> doc;
    try {
        doc = ReadPrefab(key);
    } catch (...) {
        t_checkingPrefabs.pop_back();
        throw;
    }
    t_checkingPrefabs.pop_back();
    std::lock_guard lock(_docMutex);
    return _docs.emplace(key, doc).first->second;
}

std::shared_ptr<const PrefabDocument> AssetCache::ReadPrefab(const std::string& key) {
    const std::string file = PrefabFile(key);
    Json j = ReadContentJson(file, Content::PathOf(file));
    if (!j.is_object() || !j.contains("root"))
        throw ContentError(file, "", "root", "a prefab file holds {\"root\": {an object}}");
    for (const auto& [k, v] : j.items())
        if (k != "root") throw ContentError(file, "", k, "unknown key of a prefab file");
    auto doc = std::make_shared<PrefabDocument>();
    doc->key = key;
    doc->file = file;
    {
        ObjectTreeBuilder check(file, *this, true);
        check.AddRoot(j["root"], nullptr, false);
        check.Finish();
        doc->rootTypes = check.FirstRootTypes();
    }
    doc->root = std::move(j["root"]);
    return doc;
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

}  // namespace qv
