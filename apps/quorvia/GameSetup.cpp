/*
 * Prepares a new engine for the game, from the command line's options and the environment.
 * SetUpGame registers the types, picks the content folder, loads the texts and their language,
 * then the publisher and TapTap settings, and at the end swaps in scripted input if a script was
 * named. Much of this is state shared by the whole process, and later steps build on earlier ones.
 * BeforeFirstFrame is a separate step that loads the loading scene.
 */
#include "apps/quorvia/GameSetup.h"

#include <cstdlib>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "battle/RegisterBattleTypes.h"
#include "engine/core/Application.h"
#include "engine/core/Content.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/StringTable.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "gameplay/booting/AutoBootSceneLoader.h"
#include "publisher/RegisterPublisherTypes.h"
#include "publisher/client/PublisherSettings.h"
#include "publisher/taptap/TapTapSettings.h"

namespace qv::app {
namespace {

// --content, else $QV_CONTENT_DIR, else ./content, else the content folder of the source tree.
std::string contentRoot(const AppOptions& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    if (const char* env = std::getenv("QV_CONTENT_DIR"); env && *env) return env;
    // Looks for build.json, not just the folder, so an unrelated folder named content is passed
    // over.
    if (std::filesystem::exists("content/build.json")) return "content";
    return QV_SOURCE_CONTENT_DIR;
}

// The locale the player's system speaks: the browser's language on the page, else the locale variables.
std::string SystemLocale() {
#ifdef __EMSCRIPTEN__
    // The returned text sits in a buffer that the next such call reuses; returning std::string
    // copies it.
    return emscripten_run_script_string("navigator.language || ''");
#else
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "";
#endif
}

// Turns an empty flag into "no value", so that Load can tell it from a given one.
std::optional<std::string> Given(const std::string& flag) {
    return flag.empty() ? std::nullopt : std::optional<std::string>(flag);
}

// publisher.json in the data folder and the environment, under the command line's flags.
void SetUpPublisher(const AppOptions& options) {
    Velmet::PublisherSettings::Values flags;
    flags.server_url = Given(options.publisherUrl);
    flags.package_id = Given(options.publisherPackage);
    flags.game_version = Given(options.gameVersion);
    flags.ca_file = Given(options.publisherCa);
    Velmet::PublisherSettings::Load(Application::PersistentDataPath(), flags);
    // Must follow Load, which determines the CA file.
    net::HttpClient::Get().SetCaFile(Velmet::PublisherSettings::CaFile());
}

}  // namespace

void SetUpGame(Engine& engine, const AppOptions& options) {
    RegisterGameplayTypes();
    RegisterBattleTypes();
    RegisterPublisherTypes();
    // The root has to be set before Setup and the string table read from it.
    Content::SetRoot(contentRoot(options));
    DebugDraw::SetEnabled(options.debugDraw);
    Content::Setup();
    StringTable::LoadFromContent();
    StringTable::ChooseLanguage(SystemLocale());
    SetUpPublisher(options);
    taptap::TapTapSettings::Load(Application::PersistentDataPath());
    if (!options.inputScript.empty()) {
        auto script = std::make_unique<ScriptedInput>();
        // Filled before the move, which leaves script null.
        LoadInputScript(options.inputScript, *script);
        engine.Service<InputState>().SetSource(std::move(script));
    }
}

void BeforeFirstFrame(Engine&) {
    AutoBootSceneLoader::LoadLoadingScene();
}

}  // namespace qv::app
