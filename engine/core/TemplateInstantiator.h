#pragma once
// Internal to the content loader.
#include <vector>

#include "engine/core/ObjectTemplate.h"

namespace qv {

class AssetCache;
class Component;
class GameObject;
class Scene;

// Builds engine objects from a decoded tree: every object and component inactive, then every field, so
// that references may point forwards. The caller activates the roots.
class TemplateInstantiator {
  public:
    // scene is where the roots go (null: the active one).
    TemplateInstantiator(const ObjectTemplate& tree, AssetCache& cache, Scene* scene);

    // On failure destroys what it built and rethrows.
    void Build();
    // Moves survivors to the scene that outlives loads, then activates the roots that are active.
    void ActivateRoots() const;
    GameObject* FirstRoot() const { return _objects[_tree.roots.front()]; }

  private:
    GameObject* BuildObject(const ObjectTemplate::ObjectNode& node);
    void AddComponents(const ObjectTemplate::ObjectNode& node, GameObject* go);
    void WriteFields() const;
    void DestroyBuilt();

    const ObjectTemplate& _tree;
    AssetCache& _cache;
    Scene* _scene;
    std::vector<GameObject*> _objects;    // beside _tree.objects
    std::vector<Component*> _components;  // beside _tree.components
};

}  // namespace qv
