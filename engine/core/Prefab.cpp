/*
 * Creates live objects from a decoded template. Both Instantiate overloads go through Build, which
 * creates the tree, places its root and activates it last. A ContentError is logged and turned
 * into a null result, so callers have to check what they get.
 */
#include "engine/core/Prefab.h"

#include "engine/core/AssetCache.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/TemplateInstantiator.h"
#include "engine/core/TypeRegistry.h"

namespace qv {
namespace {

// A given position requires a rotation too, as both are read together.
GameObject* Build(const ObjectTemplate& tree, Transform* parent, const Vec3* position, const Quat* rotation) {
    try {
        TemplateInstantiator instance(tree, AssetCache::Current(), nullptr);
        instance.Build();
        GameObject* go = instance.FirstRoot();
        // The parent is set first, so the world placement below is applied under the final parent.
        if (parent) go->transform()->SetParent(parent, false);
        if (position) go->transform()->SetPositionAndRotation(*position, *rotation);
        // Activation comes after placement, so OnCreate and OnEnable see the final parent and
        // position. With an inactive template root this step is skipped.
        if (tree.FirstRoot().active) go->SetActive(true);
        return go;
    } catch (const ContentError& e) {
        // Checked when the prefab was loaded; what is left shows only on real objects: a bad asset that the
        // template names, a reference through an interface that the object lacks.
        Log::Error(std::string("Cannot instantiate prefab: ") + e.what());
        return nullptr;
    }
}

}  // namespace

Prefab::Prefab(std::string path, std::shared_ptr<const ObjectTemplate> tree)
    : _path(std::move(path)), _tree(std::move(tree)) {}
Prefab::~Prefab() = default;

const std::string& Prefab::Path() const {
    return _path;
}

bool Prefab::RootHas(const std::type_info& componentType) const {
    // The declared types answer this without building an instance.
    for (const TypeInfo* t : _tree->FirstRoot().types)
        if (t->IsA(componentType)) return true;
    return false;
}

GameObject* Prefab::Instantiate(Transform* parent) const {
    return Build(*_tree, parent, nullptr, nullptr);
}

GameObject* Prefab::Instantiate(const Vec3& position, const Quat& rotation, Transform* parent) const {
    return Build(*_tree, parent, &position, &rotation);
}

namespace detail {
void LogMissingPrefabComponent(const Prefab& prefab, const std::type_info& type) {
    Log::Error("Prefab '" + prefab.Path() + "' has no " + TypeRegistry::NameOf(type) + " on its root");
}
}  // namespace detail

}  // namespace qv
