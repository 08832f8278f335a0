#pragma once
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/UpdateList.h"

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

    // The running engine's service of type T, created on first use. It runs in the phases that T declares
    // in kPhases (see EngineService); one created during a phase runs from that phase's next turn on.
    template <class T>
    T& Service() {
        auto it = _serviceIndex.find(typeid(T));
        if (it != _serviceIndex.end()) return static_cast<T&>(*_services[it->second]);
        auto s = std::make_unique<T>();
        T& ref = *s;
        AddService(typeid(T), std::move(s), PhasesOf<T>());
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
    void NotifySceneLoaded(Scene& scene);
    void NotifySceneUnloaded(Scene& scene);
    size_t UpdateListSize() const { return List(UpdateList::Update).size(); }

  private:
    struct PhaseEntry {
        int order;
        EngineService* service;
    };
    struct NotifyEntry {
        int rank;  // the earliest phase's place in the frame
        int order;
        EngineService* service;
    };
    template <class T>
    static std::span<const ServicePhase> PhasesOf() {
        static_assert(std::is_base_of_v<EngineService, T>);
        if constexpr (requires { T::kPhases; }) {
            return T::kPhases;
        } else {
            static_assert(std::is_same_v<decltype(&T::OnPhase), void (EngineService::*)(FramePhase)>,
                          "a service that overrides OnPhase declares its phases in kPhases");
            return {};
        }
    }
    void AddService(std::type_index type, std::unique_ptr<EngineService> service,
                    std::span<const ServicePhase> phases);
    void AdvanceClock(float realDelta);
    void RunFixedSteps();
    void RunStarts();
    void RunList(UpdateList list);
    void CompactLists();
    void RunServices(FramePhase phase);
    void RunPhaseServices(FramePhase phase, const std::vector<PhaseEntry>& list);
    std::vector<Component*>& List(UpdateList list) { return _lists[static_cast<size_t>(list)]; }
    const std::vector<Component*>& List(UpdateList list) const { return _lists[static_cast<size_t>(list)]; }

    Clock _clock;
    SceneManager _scenes;
    RoutineScheduler _routines;
    std::array<std::vector<Component*>, kUpdateListCount> _lists;
    std::array<bool, kUpdateListCount> _listDirty{};
    std::vector<ObjectId> _startQueue;
    std::vector<ObjectId> _startSnapshot;
    std::vector<ObjectId> _destroyQueue;
    std::vector<ObjectId> _destroySnapshot;
    std::vector<std::unique_ptr<EngineService>> _services;  // in creation order
    std::unordered_map<std::type_index, size_t> _serviceIndex;
    std::array<std::vector<PhaseEntry>, kFramePhaseCount> _phaseServices;  // each sorted by order
    std::vector<NotifyEntry> _notifyOrder;  // by earliest phase and order; services without a phase last
    std::vector<EngineService*> _serviceSnapshot;
    bool _inFrame = false;
    bool _flushing = false;
    bool _quitRequested = false;
    bool _paused = false;
};

}  // namespace qv
