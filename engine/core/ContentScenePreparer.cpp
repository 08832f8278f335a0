#include "engine/core/ContentScenePreparer.h"

#include "engine/core/AssetCache.h"
#include "engine/core/ContentError.h"

namespace qv {

ContentScenePreparer::ContentScenePreparer(AssetCache& cache) : _cache(cache) {}

std::unique_ptr<PreparedScene> ContentScenePreparer::Prepare(const SceneEntry& entry) {
    throw ContentError(entry.path, "", "", "scene files are not ready yet");
}

void ContentScenePreparer::Activate(PreparedScene&, Scene&) {}

}  // namespace qv
