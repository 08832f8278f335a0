/*
 * Replaces the loaded scenes with one from the build list. Start prepares a request, at once or
 * through a future, and queues it in _pending. ProcessPending takes the prepared ones and hands
 * them to Activate, which unloads the old scenes, fills the new one and tells the listeners. A
 * synchronous load asked for outside a frame is processed immediately, unless game code is
 * running; then it stays queued for ProcessDeferred.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HandlerScope.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace qv {
namespace {

// Scenes built by code need no background work.
class BuiltScene final : public PreparedScene {};

// A page has no threads: there a background load is prepared on the main thread, in the frame after it
// was asked for, so that the loading screen has been drawn once before the frame that blocks.
#ifdef __EMSCRIPTEN__
constexpr bool kLoaderThread = false;
#else
constexpr bool kLoaderThread = true;
#endif

}  // namespace

// The DontDestroyOnLoad scene is kept out of _scenes, so Activate leaves it alone and only
// UnloadAll unloads it.
SceneManager::SceneManager()
    : _dontDestroy(std::make_unique<Scene>("DontDestroyOnLoad", -1)), _loaderThread(kLoaderThread) {}

// Defined here because destroying the unique_ptrs needs the complete Scene type, which the header
// only declares.
SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<SceneEntry> entries) {
    _entries = std::move(entries);
}

int SceneManager::AddToBuildList(SceneEntry entry) {
    _entries.push_back(std::move(entry));
    return static_cast<int>(_entries.size()) - 1;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    // With duplicate names the first entry wins.
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer refers into _entries, so changing the build list can invalidate it.
const SceneEntry* SceneManager::Entry(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_entries.size())) return nullptr;
    return &_entries[static_cast<size_t>(buildIndex)];
}

// Adds the scene beside those already loaded; nothing is unloaded and SceneLoaded is not raised.
Scene* SceneManager::CreateScene(const std::string& name, int buildIndex) {
    _scenes.push_back(std::make_unique<Scene>(name, buildIndex));
    _active = _scenes.back().get();
    return _active;
}

void SceneManager::LoadScene(int buildIndex) {
    Start(buildIndex, true, nullptr);
}

void SceneManager::LoadScene(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not in the build list");
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    Start(buildIndex, false, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not in the build list");
        // An operation that is already done lets a waiting routine go on; it has to look at
        // Error() to notice the failure.
        auto op = std::make_shared<AsyncOperation>();
        op->_error = "unknown scene";
        op->_done = true;
        return op;
    }
    return LoadSceneAsync(index);
}

void SceneManager::Start(int buildIndex, bool sync, std::shared_ptr<AsyncOperation> op) {
    const SceneEntry* entry = Entry(buildIndex);
    if (!entry) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list (" +
                   std::to_string(_entries.size()) + " scenes)");
        if (op) {
            op->_error = "unknown scene";
            op->_done = true;
        }
        return;
    }
    Pending p{buildIndex, op ? op : std::make_shared<AsyncOperation>(), {}, nullptr,
              sync,       Engine::Instance().GetClock().frameCount};
    // Entries with a build function, or any entry when there is no preparer, count as prepared
    // from the start and take the same queue.
    if (entry->build || !_preparer) {
        p.prepared = std::make_unique<BuiltScene>();
    } else if (sync) {
        // Bad scene content fails the load with one error and leaves the current scene in place.
        try {
            p.prepared = _preparer->Prepare(*entry);
        } catch (const std::exception& e) {
            _lastLoadError = "Scene '" + entry->name + "' failed to load: " + e.what();
            Log::Error(_lastLoadError);
            p.op->_error = e.what();
            p.op->_done = true;
            return;
        }
    } else {
        ScenePreparer* preparer = _preparer;
        // The task gets its own copy, as the build list may change while it runs. The preparer is
        // passed as a bare pointer and must outlive the task.
        SceneEntry copy = *entry;
        p.future = std::async(_loaderThread ? std::launch::async : std::launch::deferred,
                              [preparer, copy] { return preparer->Prepare(copy); });
    }
    _pending.push_back(std::move(p));
    if (!sync || Engine::Instance().InFrame()) return;
    // Asked for from game code the engine is running (a click's handler, a hook, an OnEnable of a scene
    // being activated), the load waits for that call to end: unloading now would destroy objects the call
    // is still working on.
    if (HandlerScope::Active() || _activating > 0) {
        HandlerScope::Defer();
    } else {
        ProcessPending();
    }
}

void SceneManager::ProcessDeferred() {
    if (_activating > 0) return;
    if (std::any_of(_pending.begin(), _pending.end(), [](const Pending& p) { return p.sync; }))
        ProcessPending();
}

// A deferred future never becomes ready by itself, so the frame count decides: asked for in frame
// 7, it is taken from frame 8 on, and get() then runs the preparation on this thread.
bool SceneManager::PreparedNow(const Pending& p) const {
    const std::future_status status = p.future.wait_for(std::chrono::seconds(0));
    if (status == std::future_status::deferred)
        return Engine::Instance().GetClock().frameCount > p.requestedInFrame;
    return status == std::future_status::ready;
}

void SceneManager::ProcessPending() {
    // Uses an index and rereads the size, because activation can queue further loads; those are
    // reached by this same loop.
    for (size_t i = 0; i < _pending.size();) {
        Pending& p = _pending[i];
        if (!p.prepared && p.future.valid() && (_waitForPreparation || PreparedNow(p))) {
            try {
                // Blocks if the preparation is unfinished, and rethrows what Prepare threw.
                p.prepared = p.future.get();
            } catch (const std::exception& e) {
                p.op->_error = e.what();
            }
            if (!p.prepared) {
                const SceneEntry* entry = Entry(p.buildIndex);
                _lastLoadError = "Scene '" + (entry ? entry->name : std::to_string(p.buildIndex)) +
                                 "' failed to load: " + p.op->_error;
                Log::Error(_lastLoadError);
                p.op->_done = true;
                _pending.erase(_pending.begin() + static_cast<long>(i));
                continue;
            }
        }
        if (p.prepared) p.op->_progress = 0.9f;
        if (p.prepared && (p.sync || p.op->_allowActivation)) {
            // Moved out and erased before activating: code run by Activate may add to _pending,
            // which would leave p dangling.
            Pending done = std::move(p);
            _pending.erase(_pending.begin() + static_cast<long>(i));
            // While this is above zero, a synchronous load is only queued. The handler scope
            // closes before the count drops, so a ProcessDeferred reached from there returns
            // early.
            ++_activating;
            {
                HandlerScope handlers;
                Activate(done);
            }
            --_activating;
            continue;
        }
        ++i;
    }
}

void SceneManager::Activate(Pending& p) {
    const SceneEntry& entry = _entries[static_cast<size_t>(p.buildIndex)];
    // Collected first, since UnloadScene erases from _scenes.
    std::vector<Scene*> old;
    for (const auto& s : _scenes) old.push_back(s.get());
    for (Scene* s : old) UnloadScene(*s);

    _scenes.push_back(std::make_unique<Scene>(entry.name, p.buildIndex));
    Scene& scene = *_scenes.back();
    _active = &scene;
    try {
        if (entry.build) {
            entry.build(scene);
        } else if (_preparer) {
            _preparer->Activate(*p.prepared, scene);
        }
    } catch (const std::exception& e) {
        // The old scenes are already gone, so the partly filled scene stays active and the
        // operation still finishes, with its error set.
        p.op->_error = e.what();
        _lastLoadError = "Scene '" + entry.name + "' failed to activate: " + e.what();
        Log::Error(_lastLoadError);
    }
    p.op->_progress = 1.f;
    p.op->_done = true;
    // Services first (the navigation mesh is built here), then the game's listeners.
    Engine::Instance().NotifySceneLoaded(scene);
    SceneLoaded.Raise(&scene);
}

// Deactivates every root before destroying the first, so that code run on deactivation still finds
// the scene's other objects. The copy keeps the loop valid if that code changes _roots.
void SceneManager::UnloadScene(Scene& scene) {
    std::vector<GameObject*> roots = scene._roots;
    for (GameObject* root : roots) {
        root->_destroying = true;
        root->PropagateActivation(false);
    }
    // Goes over _roots again rather than the copy, to include roots added during deactivation.
    for (GameObject* root : scene._roots) root->_destroyPending = true;
    while (!scene._roots.empty()) scene._roots.back()->DestroyTree();
    scene._loaded = false;
    ++scene._serial;
    // Raised while the Scene still exists; the erase below deletes it.
    SceneUnloaded.Raise(&scene);
    if (Engine::HasInstance()) Engine::Instance().NotifySceneUnloaded(scene);
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (_active == &scene) _active = nullptr;
    // Not found for the DontDestroyOnLoad scene, which UnloadAll replaces itself.
    if (it != _scenes.end()) _scenes.erase(it);
}

void SceneManager::UnloadAll() {
    // Lets running preparations end before their requests are dropped; a deferred one runs here.
    // Results and exceptions are discarded.
    for (auto& p : _pending)
        if (p.future.valid()) p.future.wait();
    _pending.clear();
    std::vector<Scene*> all;
    for (const auto& s : _scenes) all.push_back(s.get());
    for (Scene* s : all) UnloadScene(*s);
    UnloadScene(*_dontDestroy);
    _dontDestroy = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

}  // namespace qv
