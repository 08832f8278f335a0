/*
 * Turns JSON strings that name assets or prefabs into writers for fields. Decoding normalises the
 * key, tests that the file exists and reports faults against the field's path. The returned
 * closure later loads the object through the write context's cache and stores the pointer. Tests
 * that need the loaded object, such as its actual type, therefore run at each write.
 */
#include "engine/core/AssetReferences.h"

#include "engine/core/AssetCache.h"
#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReferenceChecks.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

AssetReference::AssetReference(std::string key, const std::type_info& wanted, bool (*accepts)(Object*),
                               std::string path)
    : _key(std::move(key)), _wanted(&wanted), _accepts(accepts), _path(std::move(path)) {}

// The cache is asked first, so an asset already held there needs no file; the file test follows
// only a miss.
Object* AssetReference::Resolve(const WriteContext& ctx) const {
    DefinitionAsset* asset = ctx.cache.Find(_key);
    if (!asset) {
        const std::string file = AssetCache::AssetFile(_key);
        if (!ContentFile::Exists(file)) ctx.Fail(_path, "asset '" + _key + "' not found (no " + file + ")");
        asset = ctx.cache.Load(_key);
    }
    // Runs for cached assets too, because fields of different types can name the same key.
    if (!_accepts(asset))
        ctx.Fail(_path, "asset '" + _key + "' is a " + asset->TypeName() + ", not a " +
                            TypeRegistry::NameOf(*_wanted));
    return asset;
}

std::optional<AssetReference> DecodeAssetPath(const Json& v, const std::type_info& wanted,
                                              bool (*accepts)(Object*), const DecodeContext& ctx,
                                              const std::string& path) {
    if (v.is_null()) return std::nullopt;
    Expect(v.is_string(), "an asset path", v, ctx, path);
    const std::string key = AssetCache::AssetKey(v.get<std::string>());
    // Without checks, a key that is already cached passes even if it has no file.
    const std::string file = AssetCache::AssetFile(key);
    // Loader threads must not look into the cache: a dry run checks the file only.
    if ((ctx.checks || !ctx.cache->Find(key)) && !ContentFile::Exists(file))
        ctx.Fail(path, "asset '" + key + "' not found (no " + file + ")");
    if (ctx.checks) ctx.checks->CheckAsset(key, wanted, ctx, path);
    return AssetReference(key, wanted, accepts, path);
}

FieldWriter DecodeAsset(const FieldType& t, const Json& v, const DecodeContext& ctx,
                        const std::string& path) {
    std::optional<AssetReference> asset = DecodeAssetPath(v, *t.targetType, t.accepts, ctx, path);
    // An explicit null still yields a writer, so the field is cleared instead of keeping its
    // earlier value.
    if (!asset) return [&t](void* field, const WriteContext&) { t.setObject(field, nullptr); };
    // The closure owns the decoded reference but holds t by reference, so the FieldType must
    // outlive the writer.
    return [&t, asset = std::move(*asset)](void* field, const WriteContext& out) {
        t.setObject(field, asset.Resolve(out));
    };
}

FieldWriter DecodePrefab(const FieldType& t, const Json& v, const DecodeContext& ctx,
                         const std::string& path) {
    if (v.is_null()) return [&t](void* field, const WriteContext&) { t.setPrefab(field, nullptr); };
    Expect(v.is_string(), "a prefab path", v, ctx, path);
    const std::string key = AssetCache::PrefabKey(v.get<std::string>());
    const std::string file = AssetCache::PrefabFile(key);
    if (!ContentFile::Exists(file)) ctx.Fail(path, "prefab '" + key + "' not found (no " + file + ")");
    // PrefabRef<T>: the root must have a T.
    const bool typed = *t.targetType != typeid(GameObject) && TypeRegistry::Find(*t.targetType);
    // Only a registered target type other than GameObject is looked for on the root; for the rest,
    // an existing file is enough.
    if (ctx.checks && typed) ReferenceChecks::CheckPrefabRoot(key, *t.targetType, ctx, path);
    // Tests the root again on the loaded prefab, since decoding without checks has not looked at
    // it. Key and path are copied because the writer runs after this call returns.
    return [&t, key, typed, path](void* field, const WriteContext& out) {
        Prefab* prefab = out.cache.LoadPrefab(key);
        if (typed && !prefab->RootHas(*t.targetType))
            out.Fail(path,
                     "prefab '" + key + "' has no " + TypeRegistry::NameOf(*t.targetType) + " on its root");
        t.setPrefab(field, prefab);
    };
}

}  // namespace qv
