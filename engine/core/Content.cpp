#include "engine/core/Content.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/AssetCache.h"
#include "engine/core/ContentScenePreparer.h"
#include "engine/core/Engine.h"

namespace qv {
namespace {

std::mutex g_rootMutex;
std::string g_root;

// Owns the preparer for as long as the engine runs.
class ContentService final : public EngineService {
  public:
    ~ContentService() override {
        if (Engine::HasInstance() && preparer) Engine::Instance().Scenes().SetPreparer(nullptr);
    }
    std::unique_ptr<ContentScenePreparer> preparer;
};

}  // namespace

void Content::SetRoot(std::string root) {
    std::lock_guard lock(g_rootMutex);
    g_root = std::move(root);
}

std::string Content::Root() {
    std::lock_guard lock(g_rootMutex);
    if (!g_root.empty()) return g_root;
    if (const char* env = std::getenv("QV_CONTENT_DIR"); env && *env) return env;
    return "content";
}

std::string Content::PathOf(std::string_view relative) {
    std::string root = Root();
    if (!root.empty() && root.back() != '/') root += '/';
    return root + std::string(relative);
}

void Content::InstallPreparer() {
    Engine& engine = Engine::Instance();
    auto& service = engine.Service<ContentService>();
    if (!service.preparer)
        service.preparer = std::make_unique<ContentScenePreparer>(engine.Service<AssetCache>());
    engine.Scenes().SetPreparer(service.preparer.get());
}

void Content::Setup() {
    InstallPreparer();
    Engine::Instance().Scenes().SetBuildList(ReadBuildList());
}

std::vector<SceneEntry> Content::ReadBuildList(std::string_view) {
    return {};
}

}  // namespace qv
