/*
 * Brings a run of the game up in a fixed order and takes it down in reverse. The constructor
 * secures the data folder, opens the log, creates and sets up the engine and starts the first
 * scene. The frame loop then asks KeepRunning, and Quit notifies the engine once, at the latest
 * from the destructor.
 */
#include "apps/quorvia/GameSession.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "apps/quorvia/DataFolder.h"
#include "apps/quorvia/GameSetup.h"
#include "apps/quorvia/QuitSignal.h"
#include "engine/core/Application.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "gameplay/data/SaveManager.h"

namespace qv::app {
namespace {
// In the data folder; README.md says where.
constexpr const char* kLogName = "quorvia.log";
}  // namespace

GameSession::GameSession(const AppOptions& options) : _options(options) {
    Application::SetHeadless(options.headless);
    const std::string folder = options.dataDir.empty() ? Application::PersistentDataPath() : options.dataDir;
    // Comes before the log file is opened, so nothing is written to a folder that another game is
    // using.
    _dataFolder = std::make_unique<DataFolder>(
        folder, std::vector<std::string>{SaveManager::kFileName, Preferences::kFileName, kLogName});
    Application::SetPersistentDataPath(folder);
    Log::SetLevel(options.logLevel);
    const std::string logFile = (std::filesystem::path(folder) / kLogName).string();
    std::string error;
    // A log that cannot be opened is only a warning; the game runs without the file.
    if (!Log::SetFile(logFile, &error)) Log::Warning("The log is not written to " + logFile + ": " + error);
    Log::Info("quorvia started; data folder " + folder);
    try {
        Random::InitState(options.seed);
        _engine = std::make_unique<Engine>();
        _engine->Scenes().SetWaitForPreparation(options.headless);
        SetUpGame(*_engine, options);
        StartFirstScene(options.scene);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the engine and log file
        // are released here.
        _engine.reset();
        Log::SetFile("");
        throw;
    }
}

GameSession::~GameSession() {
    // Quit needs the engine alive, and the log stays open until the engine is gone. The folder's
    // lock is released last, when the members are destroyed.
    Quit();
    _engine.reset();
    Log::SetFile("");
}

void GameSession::StartFirstScene(const std::string& scene) {
    SceneManager& scenes = _engine->Scenes();
    if (scenes.SceneCountInBuildSettings() == 0) throw std::runtime_error("the build list has no scenes");
    const int index = scene.empty() ? 0 : ResolveScene(scene);
    // Loads the scene without calling BeforeFirstFrame, which is where the switch to the boot
    // scene is made.
    if (_options.skipBoot) {
        scenes.LoadScene(index);
        return;
    }
    // The start-up hook sees the scene the game starts in before any of its objects exist, so the
    // switch to the boot scene happens before anything of that scene runs.
    const Scene* placeholder = scenes.CreateScene(scenes.Entry(index)->name, index);
    BeforeFirstFrame(*_engine);
    // If the placeholder is still active, the hook switched nowhere and the wanted scene is loaded
    // for real.
    if (scenes.GetActiveScene() == placeholder) scenes.LoadScene(index);
}

// A build-list index or name; otherwise a scene file in the content folder, added to this run's build
// list (after the levels, so no saved level can name it).
int GameSession::ResolveScene(const std::string& scene) {
    SceneManager& scenes = _engine->Scenes();
    const int count = scenes.SceneCountInBuildSettings();
    // A name of digits only is always taken as an index and never looked up as a name. With 5
    // scenes, "4" is accepted and "5" throws; a number too large for long long fails in from_chars
    // and throws too.
    if (scene.find_first_not_of("0123456789") == std::string::npos) {
        long long index = -1;
        const auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
        if (ec == std::errc() && end == scene.data() + scene.size() && index < count)
            return static_cast<int>(index);
        throw std::runtime_error("--scene " + scene + ": no scene has that build index (the build list has " +
                                 std::to_string(count) + ", from 0 to " + std::to_string(count - 1) + ")");
    }
    const int index = scenes.BuildIndexOf(scene);
    if (index >= 0) return index;
    const std::string path = "scenes/" + scene + ".scene.json";
    // The scene "test" is looked for as scenes/test.scene.json under the content root.
    if (std::filesystem::exists(Content::PathOf(path))) return scenes.AddToBuildList({scene, path, nullptr});
    throw std::runtime_error("--scene " + scene +
                             ": unknown scene: not in the build list nor in content/scenes");
}

std::string GameSession::Summary() const {
    const Clock& c = _engine->GetClock();
    const Scene* s = _engine->Scenes().GetActiveScene();
    char line[256];
    // A very long scene name is cut off, as snprintf stays within the buffer.
    std::snprintf(line, sizeof line, "quorvia: %llu frames, %.2f s simulated, scene '%s' (build index %d)",
                  static_cast<unsigned long long>(c.frameCount), c.time, s ? s->Name().c_str() : "none",
                  s ? s->BuildIndex() : -1);
    return line;
}

bool GameSession::KeepRunning() {
    return !_engine->QuitRequested() && !QuitSignal::Received() && LoadError().empty();
}

const std::string& GameSession::LoadError() {
    return _engine->Scenes().LastLoadError();
}

void GameSession::Quit() {
    // A second call does nothing, so an explicit Quit followed by the destructor notifies once.
    if (_quit || !_engine) return;
    _quit = true;
    _engine->NotifyQuit();
}

}  // namespace qv::app
