/*
 * Loads a scene in two halves: it decodes the scene's file into an object template, then
 * instantiates that template into the given scene. A ContentPreparedScene carries the template
 * from one half to the other.
 */
#include "engine/core/ContentScenePreparer.h"

#include "engine/core/AssetCache.h"
#include "engine/core/ContentFile.h"
#include "engine/core/ObjectTreeBuilder.h"
#include "engine/core/TemplateInstantiator.h"

namespace qv {
namespace {

class ContentPreparedScene final : public PreparedScene {
  public:
    std::shared_ptr<const ObjectTemplate> tree;
};

}  // namespace

ContentScenePreparer::ContentScenePreparer(AssetCache& cache) : _cache(cache) {}

std::unique_ptr<PreparedScene> ContentScenePreparer::Prepare(const SceneEntry& entry) {
    // Everything that can be checked without engine objects fails here, before the old scene goes.
    const Json objects = ContentFile::ReadSceneObjects(entry.path);
    ObjectTreeBuilder builder(entry.path, _cache);
    for (const Json& desc : objects) builder.AddRoot(desc, true);
    auto prepared = std::make_unique<ContentPreparedScene>();
    prepared->tree = builder.Finish();
    return prepared;
}

void ContentScenePreparer::Activate(PreparedScene& prepared, Scene& scene) {
    // The cast is unchecked, so prepared must come from this class's own Prepare.
    TemplateInstantiator instance(*static_cast<ContentPreparedScene&>(prepared).tree, _cache, &scene);
    // Build has to finish before ActivateRoots, which works on the objects it made.
    instance.Build();
    instance.ActivateRoots();
}

}  // namespace qv
