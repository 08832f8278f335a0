#pragma once
// Internal to the content loader.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldDecoder.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/ReferenceChecks.h"

namespace qv {

// Decodes the object trees of one scene or prefab file into an ObjectTemplate: first every object and
// component with the ids of the file, then every field, so references may point forwards. It creates no
// engine object, so it runs on loader threads too; TemplateInstantiator builds from the result.
class ObjectTreeBuilder {
  public:
    ObjectTreeBuilder(std::string file, AssetCache& cache);
    ~ObjectTreeBuilder();

    // A root object (or prefab instance) of the file; desc must live until Finish. allowSurvive: roots
    // of scenes.
    void AddRoot(const Json& desc, bool allowSurvive);
    // Decodes every component's fields and hands over the checked tree.
    std::shared_ptr<const ObjectTemplate> Finish();

  private:
    using ObjectNode = ObjectTemplate::ObjectNode;

    void Walk(const Json& desc, size_t parent, const std::string& path, bool isRoot, bool allowSurvive);
    void WalkPrefabInstance(const Json& desc, size_t index, const std::string& path, const std::string& label,
                            bool activeGiven);
    void WalkChildren(const Json& desc, size_t index, const std::string& path, const std::string& label);
    void AddComponents(const Json& list, size_t index, const std::string& label, bool overridesRoot);
    void ApplyTransform(const Json& t, size_t index, const std::string& label);
    void RegisterId(const Json& desc, size_t index, const std::string& label);
    DecodeContext Context(const std::string& label);

    std::shared_ptr<ObjectTemplate> _tree;
    AssetCache& _cache;
    IdMap _ids;
    ReferenceChecks _checks;
    std::vector<const Json*> _componentDescs;  // beside _tree->components
    int _depth = 0;  // of the object being walked
};

}  // namespace qv
