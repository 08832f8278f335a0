#include "apps/quorvia/GameSetup.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "gameplay/booting/AutoBootSceneLoader.h"

namespace qv::app {
namespace {

// --content, else $QV_CONTENT_DIR, else ./content, else the content folder of the source tree.
std::string contentRoot(const AppOptions& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    if (const char* env = std::getenv("QV_CONTENT_DIR"); env && *env) return env;
    if (std::filesystem::exists("content/build.json")) return "content";
    return QV_SOURCE_CONTENT_DIR;
}

}  // namespace

void SetUpGame(Engine& engine, const AppOptions& options) {
    Content::SetRoot(contentRoot(options));
    Content::Setup();
    if (!options.inputScript.empty()) {
        auto script = std::make_unique<ScriptedInput>();
        LoadInputScript(options.inputScript, *script);
        engine.Service<InputState>().SetSource(std::move(script));
    }
}

void BeforeFirstFrame(Engine&) {
    AutoBootSceneLoader::LoadLoadingScene();
}

}  // namespace qv::app
