#pragma once
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace qv {

class Scene;

// One entry of the build list: a scene file, or (in tests and tools) a function that builds the scene.
struct SceneEntry {
    std::string name;
    std::string path;
    std::function<void(Scene&)> build;
};

// Work done off the main thread before activation (parsing a scene file).
class PreparedScene {
  public:
    virtual ~PreparedScene() = default;
};

// Turns build-list entries into scenes. Prepare runs on a background thread; Activate on the main thread.
class ScenePreparer {
  public:
    virtual ~ScenePreparer() = default;
    virtual std::unique_ptr<PreparedScene> Prepare(const SceneEntry& entry) = 0;
    virtual void Activate(PreparedScene& prepared, Scene& scene) = 0;
};

class AsyncOperation final : public AwaitableOperation {
  public:
    float Progress() const { return _progress; }
    bool IsDone() const override { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    const std::string& Error() const { return _error; }

  private:
    friend class SceneManager;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
    std::string _error;
};

class SceneManager {
  public:
    SceneManager();
    ~SceneManager();

    void SetBuildList(std::vector<SceneEntry> entries);
    int AddToBuildList(SceneEntry entry);
    int SceneCountInBuildSettings() const { return static_cast<int>(_entries.size()); }
    int BuildIndexOf(const std::string& name) const;
    const SceneEntry* Entry(int buildIndex) const;
    void SetPreparer(ScenePreparer* preparer) { _preparer = preparer; }
    // Headless runs step frames faster than real time: waiting for background preparation at the first
    // scene phase keeps a seeded, fixed-delta run reproducible (a load always takes the same frames).
    void SetWaitForPreparation(bool wait) { _waitForPreparation = wait; }
    // Whether background loads are prepared on a thread of their own (not on the web, which has none:
    // there they are prepared on the main thread, in the frame after they were asked for).
    bool LoaderThread() const { return _loaderThread; }
    void SetLoaderThread(bool thread) { _loaderThread = thread; }

    Scene* GetActiveScene() const { return _active; }
    // Replaces the loaded scenes at the end of the current frame, or at once outside a frame; asked for
    // there from game code the engine is running (a handler, a hook, a scene's activation), at the end
    // of that outermost engine call. An unknown index or name is logged as an error and changes nothing.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    // Prepares in the background; progress stops at 0.9 until activation is allowed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // An empty scene made active at once, for tools and tests.
    Scene* CreateScene(const std::string& name, int buildIndex = -1);

    // After a scene of the build list was activated, and after the services' OnSceneLoaded.
    Event<Scene*> SceneLoaded;
    Event<Scene*> SceneUnloaded;
    // The error of the last load that failed on its content ("Scene 'Level1' failed to load: ..."), empty
    // while none has; runs without a player (headless) stop on it.
    const std::string& LastLoadError() const { return _lastLoadError; }

    // Engine internals.
    void ProcessPending();
    // Outside a frame: the synchronous loads held back while game code ran, unless a scene is activating
    // (the loop that activates it takes them next).
    void ProcessDeferred();
    Scene* DontDestroyScene() const { return _dontDestroy.get(); }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return _scenes; }
    void UnloadAll();

  private:
    struct Pending {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;
        std::future<std::unique_ptr<PreparedScene>> future;
        std::unique_ptr<PreparedScene> prepared;
        bool sync;
        uint64_t requestedInFrame = 0;
    };
    void Start(int buildIndex, bool sync, std::shared_ptr<AsyncOperation> op);
    // Whether a background preparation can be taken now (finished, or due to run on this thread).
    bool PreparedNow(const Pending& p) const;
    void Activate(Pending& p);
    void UnloadScene(Scene& scene);

    std::vector<SceneEntry> _entries;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _dontDestroy;
    Scene* _active = nullptr;
    std::vector<Pending> _pending;
    ScenePreparer* _preparer = nullptr;
    bool _waitForPreparation = false;
    bool _loaderThread;
    int _activating = 0;  // depth of scene activations under way
    std::string _lastLoadError;
};

}  // namespace qv
