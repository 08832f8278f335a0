#include "engine/core/ContentScenePreparer.h"

#include "engine/core/AssetCache.h"
#include "engine/core/Content.h"
#include "engine/core/ContentJson.h"
#include "engine/core/ObjectTreeBuilder.h"

namespace qv {
namespace {

class ContentPreparedScene final : public PreparedScene {
  public:
    std::string file;
    Json objects;
};

}  // namespace

ContentScenePreparer::ContentScenePreparer(AssetCache& cache) : _cache(cache) {}

std::unique_ptr<PreparedScene> ContentScenePreparer::Prepare(const SceneEntry& entry) {
    auto prepared = std::make_unique<ContentPreparedScene>();
    prepared->file = entry.path;
    Json j = ReadContentJson(entry.path, Content::PathOf(entry.path));
    if (!j.is_object()) throw ContentError(entry.path, "", "", "a scene file holds {\"objects\": [...]}");
    for (const auto& [k, v] : j.items())
        if (k != "objects") throw ContentError(entry.path, "", k, "unknown key of a scene file");
    if (j.contains("objects")) {
        if (!j["objects"].is_array())
            throw ContentError(entry.path, "", "objects",
                               "expects a list of objects, got " + JsonTypeName(j["objects"]));
        prepared->objects = std::move(j["objects"]);
    } else {
        prepared->objects = Json::array();
    }
    // Everything that can be checked without engine objects fails here, before the old scene goes.
    ObjectTreeBuilder check(entry.path, _cache, true);
    for (const Json& desc : prepared->objects) check.AddRoot(desc, nullptr, true);
    check.Finish();
    return prepared;
}

void ContentScenePreparer::Activate(PreparedScene& prepared, Scene& scene) {
    auto& p = static_cast<ContentPreparedScene&>(prepared);
    ObjectTreeBuilder builder(p.file, _cache, false);
    for (const Json& desc : p.objects) builder.AddRoot(desc, &scene, true);
    builder.Finish();
    builder.ActivateRoots();
}

}  // namespace qv
