#include "engine/core/Prefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

struct PrefabDocument {
    std::string path;
};

Prefab::Prefab(std::shared_ptr<const PrefabDocument> document) : _document(std::move(document)) {}
Prefab::~Prefab() = default;

const std::string& Prefab::Path() const {
    return _document->path;
}

bool Prefab::RootHas(const std::type_info&) const {
    return false;
}

GameObject* Prefab::Instantiate(Transform*) const {
    return nullptr;
}

GameObject* Prefab::Instantiate(const Vec3&, const Quat&, Transform*) const {
    return nullptr;
}

namespace detail {
void LogMissingPrefabComponent(const Prefab& prefab, const std::type_info& type) {
    Log::Error("Prefab '" + prefab.Path() + "' has no " + TypeRegistry::NameOf(type) + " on its root");
}
}  // namespace detail

}  // namespace qv
