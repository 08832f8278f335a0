#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace qv {

class Component;
class GameObject;

// The running engine: clock, scenes, update lists, routines and services. Exactly one exists at a
// time; the static facades (Time, GameObject::Create, ...) reach it through Instance().
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Instance();
    static bool HasInstance();

    // One frame of the given real duration; see the frame order in docs/engine.md.
    void Frame(float realDeltaSeconds);
    void RunFrames(int count, float deltaSeconds);
    bool InFrame() const { return _inFrame; }

    Clock& GetClock() { return _clock; }
    SceneManager& Scenes() { return _scenes; }
    RoutineScheduler& Routines() { return _routines; }

    template <class T>
    T& Service() {
        auto it = _serviceIndex.find(typeid(T));
        if (it != _serviceIndex.end()) return static_cast<T&>(*_services[it->second]);
        auto s = std::make_unique<T>();
        T& ref = *s;
        _serviceIndex.emplace(typeid(T), _services.size());
        _services.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* FindService() {
        auto it = _serviceIndex.find(typeid(T));
        return it == _serviceIndex.end() ? nullptr : static_cast<T*>(_services[it->second].get());
    }

    // Application notifications, delivered to every component of the loaded scenes.
    void NotifyPause(bool paused);
    void NotifyQuit();
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    bool Paused() const { return _paused; }

    // Engine internals used by GameObject and Component.
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueDestroy(Object* o);
    void FlushDestroyed();
    // Outside a frame, the loads and destruction held back for the end of the outermost HandlerScope.
    void RunDeferred();
    void ForEachObject(const std::function<void(GameObject&)>& fn);
    void NotifySceneUnloaded(Scene& scene);
    size_t UpdateListSize() const { return _lists[0].size(); }

  private:
    void AdvanceClock(float realDelta);
    void RunFixedSteps();
    void RunStarts();
    void RunList(int list);
    void CompactLists();
    void RunServices(FramePhase phase);

    Clock _clock;
    SceneManager _scenes;
    RoutineScheduler _routines;
    std::vector<Component*> _lists[3];  // update, late update, physics step
    bool _listDirty[3] = {false, false, false};
    std::vector<ObjectId> _startQueue;
    std::vector<ObjectId> _startSnapshot;
    std::vector<ObjectId> _destroyQueue;
    std::vector<ObjectId> _destroySnapshot;
    std::vector<std::unique_ptr<EngineService>> _services;
    std::unordered_map<std::type_index, size_t> _serviceIndex;
    bool _inFrame = false;
    bool _flushing = false;
    bool _quitRequested = false;
    bool _paused = false;
};

}  // namespace qv
