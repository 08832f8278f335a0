#pragma once
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/MathUtil.h"

namespace qv {

class GameObject;
class Transform;
struct ObjectTemplate;

// A template object tree from content/<path>.prefab.json, loaded and decoded once per run and shared.
// Each instantiation builds a fresh tree whose internal references point into the new tree, places it,
// and runs OnCreate/OnEnable at once (when the template's root is active).
class Prefab {
  public:
    Prefab(std::string path, std::shared_ptr<const ObjectTemplate> tree);
    ~Prefab();

    const std::string& Path() const;
    // The decoded file it builds from (a reload of the file replaces it).
    void SetTemplate(std::shared_ptr<const ObjectTemplate> tree) { _tree = std::move(tree); }
    // Whether the template's root has a component of the given registered type (or a subclass of it).
    bool RootHas(const std::type_info& componentType) const;

    // Keeps the template's local placement under parent (at the root of the active scene when null).
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // At a world position and rotation.
    GameObject* Instantiate(const Vec3& position, const Quat& rotation, Transform* parent = nullptr) const;

  private:
    std::string _path;
    std::shared_ptr<const ObjectTemplate> _tree;
};

}  // namespace qv
