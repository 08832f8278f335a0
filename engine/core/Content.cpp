/*
 * Finds the content root and connects the running engine to its scene files. The root sits behind
 * a mutex and is handed out as a copy, so a reader on another thread is not disturbed by SetRoot.
 * Setup installs the preparer and then reads the build list, where any bad entry throws instead of
 * being skipped.
 */
#include "engine/core/Content.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/AssetCache.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentFile.h"
#include "engine/core/ContentScenePreparer.h"
#include "engine/core/Engine.h"

namespace qv {
namespace {

std::mutex g_rootMutex;
std::string g_root;

// Owns the preparer for as long as the engine runs.
class ContentService final : public EngineService {
  public:
    // The scene manager holds a plain pointer to the preparer, so it is cleared here, before the
    // member is freed.
    ~ContentService() override {
        if (Engine::HasInstance() && preparer) Engine::Instance().Scenes().SetPreparer(nullptr);
    }
    std::unique_ptr<ContentScenePreparer> preparer;
};

// "scenes/Town.scene.json" -> "Town".
std::string SceneNameOf(const std::string& path) {
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    // The longer suffix is tried first; otherwise "Town.scene.json" would give "Town.scene".
    for (std::string_view suffix : {".scene.json", ".json"}) {
        if (name.ends_with(suffix)) {
            name.resize(name.size() - suffix.size());
            break;
        }
    }
    return name;
}

}  // namespace

void Content::SetRoot(std::string root) {
    std::lock_guard lock(g_rootMutex);
    g_root = std::move(root);
}

std::string Content::Root() {
    std::lock_guard lock(g_rootMutex);
    // An empty root counts as unset, as does an empty environment variable, so the result is not
    // empty.
    if (!g_root.empty()) return g_root;
    if (const char* env = std::getenv("QV_CONTENT_DIR"); env && *env) return env;
    return "content";
}

std::string Content::PathOf(std::string_view relative) {
    std::string root = Root();
    // "data" and "data/" both lead to "data/build.json".
    if (!root.empty() && root.back() != '/') root += '/';
    return root + std::string(relative);
}

void Content::InstallPreparer() {
    Engine& engine = Engine::Instance();
    auto& service = engine.Service<ContentService>();
    // A repeated call keeps the existing preparer, so the pointer the scene manager already holds
    // stays valid.
    if (!service.preparer)
        service.preparer = std::make_unique<ContentScenePreparer>(engine.Service<AssetCache>());
    engine.Scenes().SetPreparer(service.preparer.get());
}

void Content::Setup() {
    InstallPreparer();
    // If reading throws, the preparer stays installed and SetBuildList is not called.
    Engine::Instance().Scenes().SetBuildList(ReadBuildList());
}

std::vector<SceneEntry> Content::ReadBuildList(std::string_view file) {
    const std::string name(file);
    const Json j = ContentFile::Read(name);
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        throw ContentError(name, "", "scenes", "a build list holds {\"scenes\": [...]}");
    // A misspelt key is reported here instead of being silently ignored.
    for (const auto& [k, v] : j.items())
        if (k != "scenes") throw ContentError(name, "", k, "unknown key of a build list");
    std::vector<SceneEntry> entries;
    const Json& scenes = j["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Json& s = scenes[i];
        // Errors name the entry by its zero-based index, so the third one is "scenes[2]".
        const std::string at = "scenes[" + std::to_string(i) + "]";
        SceneEntry e;
        if (s.is_string()) {
            e.path = s.get<std::string>();
        } else if (s.is_object() && s.contains("path") && s["path"].is_string()) {
            e.path = s["path"].get<std::string>();
            for (const auto& [k, v] : s.items()) {
                if (k == "name" && v.is_string()) {
                    e.name = v.get<std::string>();
                } else if (k != "path") {
                    throw ContentError(name, at, k, "unknown key of a build list entry (name, path)");
                }
            }
        } else {
            throw ContentError(name, at, "path", "expects a scene path or {name, path}");
        }
        if (!ContentFile::Exists(e.path))
            throw ContentError(name, at, "path", "scene file '" + e.path + "' not found");
        // The default name is filled in before the duplicate test, so derived and given names
        // compete: "a/Town.scene.json" and "b/Town.scene.json" clash unless one is given another
        // name.
        if (e.name.empty()) e.name = SceneNameOf(e.path);
        for (const SceneEntry& other : entries)
            if (other.name == e.name)
                throw ContentError(name, at, "name", "duplicate scene name '" + e.name + "'");
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace qv
