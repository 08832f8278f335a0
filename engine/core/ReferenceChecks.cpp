/*
 * Validates the asset and prefab keys met while decoding, reporting a mismatch through the
 * DecodeContext. An asset's fields are decoded into a writer that does nothing, with this object
 * in the inner context so that nested keys can be checked too.
 */
#include "engine/core/ReferenceChecks.h"

#include "engine/core/AssetCache.h"
#include "engine/core/ContentFile.h"
#include "engine/core/FieldDecoder.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

void ReferenceChecks::CheckAsset(const std::string& key, const std::type_info& wanted,
                                 const DecodeContext& ctx, const std::string& path) {
    const std::string file = AssetCache::AssetFile(key);
    Json j;
    const TypeInfo& type = ContentFile::ReadAsset(file, j);
    if (TypeRegistry::Find(wanted) && !type.IsA(wanted))
        ctx.Fail(path, "asset '" + key + "' is a " + type.name + ", not a " + TypeRegistry::NameOf(wanted));
    // Marking the key before decoding stops a cycle: an asset that leads back to itself returns
    // here. The type check above still runs for every reference.
    if (!_checkedAssets.insert(key).second) return;
    // 'enemies/orc' gives 'orc'; a key without a slash stays whole.
    const std::string stem = key.substr(key.rfind('/') == std::string::npos ? 0 : key.rfind('/') + 1);
    const DecodeContext inner{file, "asset '" + stem + "' (" + type.name + ")", nullptr, ctx.cache, this};
    DecodeFields(type, j, inner, {"type"}, "", [](const FieldInfo&, FieldWriter) {});
}

void ReferenceChecks::CheckPrefabRoot(const std::string& key, const std::type_info& wanted,
                                      const DecodeContext& ctx, const std::string& path) {
    // A prefab may name itself (a spawner of its own kind); its check waits for the write.
    if (AssetCache::IsCheckingPrefab(key)) return;
    for (const TypeInfo* t : ctx.cache->PrefabTemplate(key)->FirstRoot().types)
        if (t->IsA(wanted)) return;
    ctx.Fail(path, "prefab '" + key + "' has no " + TypeRegistry::NameOf(wanted) + " on its root");
}

}  // namespace qv
