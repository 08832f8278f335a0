#include "apps/quorvia/GameSession.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "apps/quorvia/GameSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace qv::app {

GameSession::GameSession(const AppOptions& options) : _options(options) {
    Application::SetHeadless(options.headless);
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    Random::InitState(options.seed);
    _engine = std::make_unique<Engine>();
    _engine->Scenes().SetWaitForPreparation(options.headless);
    SetUpGame(*_engine, options);
    StartFirstScene(options.scene);
}

GameSession::~GameSession() {
    Quit();
}

void GameSession::StartFirstScene(const std::string& scene) {
    SceneManager& scenes = _engine->Scenes();
    if (scenes.SceneCountInBuildSettings() == 0) throw std::runtime_error("the build list has no scenes");
    const int index = scene.empty() ? 0 : ResolveScene(scene);
    if (_options.skipBoot) {
        scenes.LoadScene(index);
        return;
    }
    // The start-up hook sees the scene the game starts in before any of its objects exist, so the
    // switch to the boot scene happens before anything of that scene runs.
    const Scene* placeholder = scenes.CreateScene(scenes.Entry(index)->name, index);
    BeforeFirstFrame(*_engine);
    if (scenes.GetActiveScene() == placeholder) scenes.LoadScene(index);
}

// A build-list index or name; otherwise a scene file in the content folder, added to this run's build
// list (after the levels, so no saved level can name it).
int GameSession::ResolveScene(const std::string& scene) {
    SceneManager& scenes = _engine->Scenes();
    const bool numeric = scene.find_first_not_of("0123456789") == std::string::npos;
    int index = numeric ? std::stoi(scene) : scenes.BuildIndexOf(scene);
    if (index >= 0 && index < scenes.SceneCountInBuildSettings()) return index;
    if (!numeric) {
        const std::string path = "scenes/" + scene + ".scene.json";
        if (std::filesystem::exists(Content::PathOf(path)))
            return scenes.AddToBuildList({scene, path, nullptr});
    }
    throw std::runtime_error("unknown scene '" + scene + "': not in the build list nor in content/scenes");
}

std::string GameSession::Summary() const {
    const Clock& c = _engine->GetClock();
    const Scene* s = _engine->Scenes().GetActiveScene();
    char line[256];
    std::snprintf(line, sizeof line, "quorvia: %llu frames, %.2f s simulated, scene '%s' (build index %d)",
                  static_cast<unsigned long long>(c.frameCount), c.time, s ? s->Name().c_str() : "none",
                  s ? s->BuildIndex() : -1);
    return line;
}

void GameSession::Quit() {
    if (_quit || !_engine) return;
    _quit = true;
    _engine->NotifyQuit();
}

}  // namespace qv::app
