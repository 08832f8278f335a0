#pragma once
// Internal to the content loader.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ContentJson.h"

namespace qv {

class Scene;
class Transform;

// Builds the object trees of one scene or prefab file: first every object and component, inactive, with
// the ids of the file; then every field, so references may point forwards; the caller activates the
// roots. A dry run checks the same things without creating engine objects (for loader threads).
class ObjectTreeBuilder {
  public:
    ObjectTreeBuilder(std::string file, AssetCache& cache, bool dryRun);
    ~ObjectTreeBuilder();

    // A root object (or prefab instance) of the file. scene is where real roots go (null: the active one).
    void AddRoot(const Json& desc, Scene* scene, bool allowSurvive);
    // Sets every component's fields; on failure destroys what was built and rethrows.
    void Finish();
    // Moves survivors to the scene that outlives loads, then activates the roots that are active.
    void ActivateRoots();
    // Declared component types of the first root (dry runs too).
    const std::vector<const TypeInfo*>& FirstRootTypes() const;
    GameObject* FirstRoot() const;
    bool FirstRootActive() const;
    // Destroys everything built so far (after a failure).
    void DestroyBuilt();

  private:
    struct ComponentNode {
        const Json* desc;
        const TypeInfo* type;
        Component* instance;
        std::string label;
    };
    struct RootNode {
        GameObject* object;
        bool active;
        bool survive;
        std::vector<const TypeInfo*> types;
    };

    // Returns the object built (null in a dry run); types receives the object's component types.
    GameObject* Walk(const Json& desc, Transform* parent, Scene* scene, const std::string& path, bool isRoot,
                     bool allowSurvive, bool& active, bool& survive, std::vector<const TypeInfo*>& types);
    GameObject* WalkPrefabInstance(const Json& desc, Transform* parent, Scene* scene, const std::string& path,
                                   const std::string& label, bool isRoot, bool& active,
                                   std::vector<const TypeInfo*>& types);
    void WalkChildren(const Json& desc, GameObject* go, Scene* scene, const std::string& path,
                      const std::string& label);
    void AddComponents(const Json& list, GameObject* go, const std::string& label,
                       std::vector<const TypeInfo*>& types, bool overridesRoot);
    void ApplyTransform(const Json& t, GameObject* go, const std::string& label);
    void RegisterId(const Json& desc, GameObject* go, const std::string& label,
                    const std::vector<const TypeInfo*>& types);
    DecodeContext Context(const std::string& label) const;

    std::string _file;
    AssetCache& _cache;
    bool _dryRun;
    IdMap _ids;
    mutable std::set<std::string> _checkedAssets;
    std::deque<ComponentNode> _components;
    std::vector<RootNode> _roots;
};

// Builds a fresh tree from a prefab document, inactive; the caller places and activates it.
GameObject* BuildPrefabTree(const PrefabDocument& doc, AssetCache& cache, Scene* scene, bool& active);

}  // namespace qv
