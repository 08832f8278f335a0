#include "engine/core/Prefab.h"

#include "engine/core/AssetCache.h"
#include "engine/core/ContentJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTreeBuilder.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/TypeRegistry.h"

namespace qv {
namespace {

GameObject* Build(const PrefabDocument& doc, Transform* parent, const Vec3* position, const Quat* rotation) {
    try {
        bool active = true;
        GameObject* go = BuildPrefabTree(doc, AssetCache::Current(), nullptr, active);
        if (parent) go->transform()->SetParent(parent, false);
        if (position) go->transform()->SetPositionAndRotation(*position, *rotation);
        if (active) go->SetActive(true);
        return go;
    } catch (const ContentError& e) {
        // Checked when the prefab was loaded; what is left is a bad asset that the template names.
        Log::Error(std::string("Cannot instantiate prefab: ") + e.what());
        return nullptr;
    }
}

}  // namespace

Prefab::Prefab(std::shared_ptr<const PrefabDocument> document) : _document(std::move(document)) {}
Prefab::~Prefab() = default;

const std::string& Prefab::Path() const {
    return _document->key;
}

bool Prefab::RootHas(const std::type_info& componentType) const {
    for (const TypeInfo* t : _document->rootTypes)
        if (t->IsA(componentType)) return true;
    return false;
}

GameObject* Prefab::Instantiate(Transform* parent) const {
    return Build(*_document, parent, nullptr, nullptr);
}

GameObject* Prefab::Instantiate(const Vec3& position, const Quat& rotation, Transform* parent) const {
    return Build(*_document, parent, &position, &rotation);
}

namespace detail {
void LogMissingPrefabComponent(const Prefab& prefab, const std::type_info& type) {
    Log::Error("Prefab '" + prefab.Path() + "' has no " + TypeRegistry::NameOf(type) + " on its root");
}
}  // namespace detail

}  // namespace qv
