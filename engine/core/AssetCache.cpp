/*
 * Loads assets and prefabs from content files once per key and owns them, handing out raw
 * pointers. Load treats a whole chain of references as one session: LoadOne caches each asset
 * before decoding its fields, nested loads join the same session, and only the outermost call
 * enables the results or, when decoding fails, removes them all. Prefab templates are parsed
 * outside the mutex that guards their map. Reloads change the existing objects, so pointers to
 * them stay valid until Clear.
 */
#include "engine/core/AssetCache.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Content.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldDecoder.h"
#include "engine/core/ObjectTreeBuilder.h"
#include "engine/core/TypeRegistry.h"

namespace qv {
namespace {

constexpr std::string_view kAssetSuffix = ".asset.json";
constexpr std::string_view kPrefabSuffix = ".prefab.json";

// The prefabs this thread is reading now, outermost first. Per thread, since two threads reading
// one prefab at the same time are no cycle.
thread_local std::vector<std::string> t_checkingPrefabs;

std::string Key(std::string_view path, std::string_view prefix, std::string_view suffix) {
    // Different spellings must meet in one key, or an asset would load twice:
    // "asset:/ui/shop.asset.json" becomes "ui/shop".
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
    // Also finds an asset whose fields are still being decoded, which ends a cycle of references;
    // its later fields are not filled in yet.
    if (DefinitionAsset* a = Find(key)) return a;
    const bool outermost = _loadDepth == 0;
    ++_loadDepth;
    try {
        LoadOne(key);
    } catch (...) {
        --_loadDepth;
        if (outermost) {
            // Assets of this session may point at one another or be half filled, so they go
            // together.
            for (const std::string& k : _session) _assets.erase(k);
            _session.clear();
        }
        throw;
    }
    --_loadDepth;
    if (outermost) {
        // Emptied before any OnEnable runs, as one that calls Load starts a new outermost session
        // of its own.
        const std::vector<std::string> loaded = std::move(_session);
        _session.clear();
        try {
            // Goes in load order, with an asset before those its fields load: if A names B, A is
            // enabled first and can't count on B being ready.
            for (const std::string& k : loaded)
                if (DefinitionAsset* a = Find(k)) a->OnEnable();
        } catch (const ContentError&) {
            // An asset that finds its configuration unusable fails the load like a bad field: nothing
            // loaded with it stays, so the next reference reports it again.
            for (const std::string& k : loaded) _assets.erase(k);
            throw;
        }
    }
    return Find(key);
}

void AssetCache::LoadOne(const std::string& key) {
    const std::string file = AssetFile(key);
    if (!ContentFile::Exists(file)) throw ContentError(file, "", "", "asset file not found");
    Json j;
    const TypeInfo& type = ContentFile::ReadAsset(file, j);

    std::unique_ptr<DefinitionAsset> asset(type.createAsset());
    DefinitionAsset* raw = asset.get();
    raw->SetName(StemOf(key));
    raw->_path = key;
    raw->_typeName = type.name;
    // In the cache before its fields, so that assets referring back to it find it.
    _assets.emplace(key, std::move(asset));
    // Recorded before decoding, so that a bad field also removes this asset.
    _session.push_back(key);
    // Each field is written as soon as it is decoded: the assets it names load now, in file order.
    const DecodeContext ctx{file, "asset '" + raw->Name() + "' (" + type.name + ")", nullptr, this, nullptr};
    const WriteContext out{{}, {}, *this, ctx.file, ctx.object};
    void* object = type.fromObject(raw);
    DecodeFields(type, j, ctx, {"type"}, "",
                 [&](const FieldInfo& f, FieldWriter write) { write(type.FieldAddress(f, object), out); });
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
            // Relative to the content root and with forward slashes, to match the keys that Load
            // uses.
            keys.push_back(AssetKey(fs::relative(entry.path(), root).generic_string()));
        }
    }
    // Directory order is unspecified; sorting gives the same list on each machine.
    std::sort(keys.begin(), keys.end());
    const TypeInfo* wanted = TypeRegistry::Find(type);
    std::vector<DefinitionAsset*> out;
    for (const std::string& key : keys) {
        if (!Find(key) && wanted) {
            // Peek at the type so that assets of other types are not loaded for nothing.
            const TypeInfo* t = ContentFile::PeekAssetType(AssetFile(key));
            if (t && !t->IsA(type)) continue;
        }
        DefinitionAsset* a = Load(key);
        // Still needed after the peek, which cached assets and an unregistered wanted type skip.
        if (accepts(a)) out.push_back(a);
    }
    return out;
}

// Takes ownership of an asset made in code. It gets no key, so Find and Loaded don't see it, and
// it lives until Clear. It must not be null, since its type is read at once.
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
    // Built before it is cached, so a prefab that fails to read leaves no entry and is tried again
    // next time.
    auto prefab = std::make_unique<Prefab>(key, PrefabTemplate(key));
    Prefab* raw = prefab.get();
    _prefabs.emplace(key, std::move(prefab));
    return raw;
}

bool AssetCache::IsCheckingPrefab(const std::string& key) {
    return std::find(t_checkingPrefabs.begin(), t_checkingPrefabs.end(), key) != t_checkingPrefabs.end();
}

std::shared_ptr<const ObjectTemplate> AssetCache::PrefabTemplate(const std::string& key) {
    {
        // Held for the lookup only: reading may come back here for a nested prefab.
        std::lock_guard lock(_templateMutex);
        auto it = _templates.find(key);
        if (it != _templates.end()) return it->second;
    }
    // If A holds B and B holds A, the list is A, B when A is asked for again; without this check
    // the reading would never end.
    if (IsCheckingPrefab(key))
        throw ContentError(PrefabFile(key), "", "", "the prefab contains an instance of itself");
    t_checkingPrefabs.push_back(key);
    std::shared_ptr<const ObjectTemplate> tree;
    try {
        tree = ReadPrefab(key);
    } catch (...) {
        t_checkingPrefabs.pop_back();
        throw;
    }
    t_checkingPrefabs.pop_back();
    std::lock_guard lock(_templateMutex);
    // If another thread stored this key meanwhile, emplace keeps that one and both get the same
    // template.
    return _templates.emplace(key, tree).first->second;
}

std::shared_ptr<const ObjectTemplate> AssetCache::ReadPrefab(const std::string& key) {
    const std::string file = PrefabFile(key);
    const Json root = ContentFile::ReadPrefabRoot(file);
    ObjectTreeBuilder builder(file, *this);
    builder.AddRoot(root, false);
    return builder.Finish();
}

void AssetCache::ReloadAsset(const std::string& key) {
    DefinitionAsset* asset = Find(key);
    if (!asset) return;
    const std::string file = AssetFile(key);
    Json j;
    const TypeInfo& type = ContentFile::ReadAsset(file, j);
    // Fields are written into the living object, whose class can't change.
    if (type.name != asset->TypeName())
        throw ContentError(file, "", "type",
                           "the type changed from " + asset->TypeName() + " to " + type.name +
                               ": that takes a new start of the game");
    const DecodeContext ctx{file, "asset '" + asset->Name() + "' (" + type.name + ")", nullptr, this,
                            nullptr};
    // Everything decoded before anything is written: a bad field leaves the asset untouched.
    std::vector<FieldWrite> fields = DecodeFields(type, j, ctx, {"type"}, "");
    // The code's own numbers stay as the code set them.
    std::erase_if(fields, [](const FieldWrite& f) { return f.field->readOnly; });
    const WriteContext out{{}, {}, *this, ctx.file, ctx.object};
    WriteFields(type, type.fromObject(asset), fields, out);
    // Comes after all the writes, so the checks see the new values together; OnEnable is not run
    // again.
    asset->OnValidate();
}

void AssetCache::ReloadPrefab(const std::string& key) {
    auto it = _prefabs.find(key);
    if (it == _prefabs.end()) return;
    // Read first: if it throws, the old template stays in use.
    std::shared_ptr<const ObjectTemplate> tree = ReadPrefab(key);
    {
        std::lock_guard lock(_templateMutex);
        // An assignment, as emplace would keep the old template.
        _templates[key] = tree;
    }
    it->second->SetTemplate(std::move(tree));
}

std::vector<DefinitionAsset*> AssetCache::Loaded() const {
    std::vector<DefinitionAsset*> out;
    out.reserve(_assets.size());
    for (const auto& [key, asset] : _assets) out.push_back(asset.get());
    return out;
}

// Prefabs and templates go before the assets they may refer to. Raw pointers handed out earlier
// are invalid afterwards.
void AssetCache::Clear() {
    _prefabs.clear();
    {
        std::lock_guard lock(_templateMutex);
        _templates.clear();
    }
    _assets.clear();
    _created.clear();
}

}  // namespace qv
