#pragma once
#include <memory>

#include "engine/core/SceneManager.h"

namespace qv {

class AssetCache;

// Scenes from scene files. Prepare (a background thread for asynchronous loads) reads the file, decodes
// and checks it against the registry without creating any engine object; Activate (the main thread)
// builds the objects inactive from what was decoded, sets their fields, resolves references and then
// activates the roots.
class ContentScenePreparer final : public ScenePreparer {
  public:
    explicit ContentScenePreparer(AssetCache& cache);
    std::unique_ptr<PreparedScene> Prepare(const SceneEntry& entry) override;
    void Activate(PreparedScene& prepared, Scene& scene) override;

  private:
    AssetCache& _cache;
};

}  // namespace qv
