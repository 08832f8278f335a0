/*
 * Drives the game one frame at a time: the clock advances, then services, starts, fixed steps,
 * updates and routines run, and pending scene work and destruction come last before rendering.
 * Components enter through Register, which queues their start and puts them in the lists their
 * hooks ask for. Game code may add, disable or destroy things at nearly any point, so the walks
 * rely on snapshots, object ids and emptied slots instead of erasing in place. Outside a frame,
 * destruction happens at once or when the outermost HandlerScope ends.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/HandlerScope.h"
#include "engine/core/Scene.h"

namespace qv {
namespace {
Engine* g_instance = nullptr;
constexpr int kMaxFixedStepsPerFrame = 17;  // enough for the maximum delta of 1/3 s
// Indexed by the value of UpdateList, so the order here must match that enum.
constexpr uint32_t kListHook[kUpdateListCount] = {kHookUpdate, kHookLateUpdate, kHookPhysicsStep};
constexpr UpdateList kAllLists[kUpdateListCount] = {UpdateList::Update, UpdateList::LateUpdate,
                                                    UpdateList::PhysicsStep};

// A service's earliest phase and its order there; services without a phase come after all others.
ServicePhase EarliestPhase(std::span<const ServicePhase> phases) {
    // One past the last real phase, so that these services rank behind all the others.
    if (phases.empty()) return {static_cast<FramePhase>(kFramePhaseCount), 0};
    ServicePhase first = phases.front();
    for (const ServicePhase& p : phases)
        if (p.phase < first.phase) first = p;
    return first;
}
}  // namespace

Engine::Engine() {
    // A throw here means ~Engine does not run for the failed object, so g_instance keeps pointing
    // at the engine that is already running.
    if (g_instance) throw std::logic_error("only one Engine may run at a time");
    g_instance = this;
    _clock.wallStart = Time::SteadySeconds();
}

Engine::~Engine() {
    // Scenes and routines go while the services still exist, and g_instance is reset last, so code
    // run by the teardown can still reach the engine through Instance().
    _scenes.UnloadAll();
    _routines.StopAll();
    _services.clear();
    g_instance = nullptr;
}

Engine& Engine::Instance() {
    // The assert is compiled out with NDEBUG; callers that may run without an engine ask
    // HasInstance first.
    assert(g_instance && "no Engine is running");
    return *g_instance;
}

bool Engine::HasInstance() {
    return g_instance != nullptr;
}

void Engine::AdvanceClock(float realDelta) {
    realDelta = std::max(0.f, realDelta);
    ++_clock.frameCount;
    _clock.unscaledDeltaTime = realDelta;
    _clock.unscaledTime += realDelta;
    // The cap applies before the scale: a real second with a maximum of 1/3 and a time scale of
    // 0.5 moves game time by 1/6, while unscaled time moves by the full second.
    _clock.deltaTime = std::min(realDelta, _clock.maximumDeltaTime) * _clock.timeScale;
    _clock.time += _clock.deltaTime;
}

// The frame order; docs/engine.md describes each step.
void Engine::Frame(float realDelta) {
    _inFrame = true;
    AdvanceClock(realDelta);
    RunServices(FramePhase::Input);
    RunServices(FramePhase::Network);
    RunStarts();  // components enabled since the last frame start before their first fixed step
    RunFixedSteps();
    RunStarts();
    RunList(UpdateList::Update);
    _routines.Resume(_clock, _clock.unscaledTime);
    RunServices(FramePhase::Navigation);
    RunServices(FramePhase::Tweens);
    RunList(UpdateList::LateUpdate);
    _scenes.ProcessPending();
    FlushDestroyed();
    // Follows the flush so that slots emptied during it are also dropped this frame, and sits
    // where no list is being walked.
    CompactLists();
    // Cleared before Render, so a destroy asked for while rendering does not wait for the end of
    // the next frame.
    _inFrame = false;
    RunServices(FramePhase::Render);
}

void Engine::RunFrames(int count, float delta) {
    // The quit flag is tested between frames: the frame that requests it still runs to its end.
    for (int i = 0; i < count && !_quitRequested; ++i) Frame(delta);
}

void Engine::RunFixedSteps() {
    _clock.fixedAccumulator += _clock.deltaTime;
    const float frameDelta = _clock.deltaTime;
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the accumulator just short of it.
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried to the next
    // frame.
    while (_clock.fixedAccumulator + 1e-7 >= _clock.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        _clock.fixedAccumulator -= _clock.fixedDeltaTime;
        _clock.fixedTime += _clock.fixedDeltaTime;
        _clock.inFixedStep = true;
        // Code in a fixed step reads the step's length as deltaTime; the frame's own value is put
        // back after each step.
        _clock.deltaTime = _clock.fixedDeltaTime;
        RunList(UpdateList::PhysicsStep);
        RunServices(FramePhase::FixedSimulate);
        _clock.inFixedStep = false;
        _clock.deltaTime = frameDelta;
        ++steps;
    }
    // Drops the remaining backlog at the limit, so that one slow frame does not burden the
    // following ones.
    if (steps == kMaxFixedStepsPerFrame) _clock.fixedAccumulator = 0;
}

void Engine::RunStarts() {
    // Components enabled by an OnStart land in the fresh queue and wait for the next RunStarts.
    _startSnapshot.swap(_startQueue);
    _startQueue.clear();
    for (ObjectId id : _startSnapshot) {
        auto* c = static_cast<Component*>(ObjectTable::Get(id));
        // Ids may be stale, or queued twice when a component was disabled and enabled again before
        // starting; both cases end here.
        if (!c || c->_started || c->_destroyPending) continue;
        if (!c->IsActiveAndEnabled()) continue;  // queued again when it is next enabled
        // Set even without a start hook, because RunList skips components that have not started.
        c->_started = true;
        if (c->_hooks & kHookStart) c->OnStart();
    }
    _startSnapshot.clear();
}

void Engine::RunList(UpdateList list) {
    auto& l = List(list);
    const size_t count = l.size();  // components added during the loop wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // Read by index, since a call may append to the list and move its storage. Null marks a
        // component unregistered since the last compaction.
        Component* c = l[i];
        if (!c || !c->_started) continue;
        switch (list) {
            case UpdateList::Update:
                c->OnUpdate();
                break;
            case UpdateList::LateUpdate:
                c->OnLateUpdate();
                break;
            case UpdateList::PhysicsStep:
                c->OnPhysicsStep();
                break;
        }
    }
}

void Engine::Register(Component* c) {
    if (!c->_started) _startQueue.push_back(c->Id());
    for (UpdateList list : kAllLists) {
        const auto i = static_cast<size_t>(list);
        // The slot test keeps a component from being listed twice, so registering again is
        // harmless.
        if (!(c->_hooks & kListHook[i]) || c->_listSlot[i] >= 0) continue;
        c->_listSlot[i] = static_cast<int32_t>(_lists[i].size());
        _lists[i].push_back(c);
    }
}

void Engine::Unregister(Component* c) {
    for (size_t i = 0; i < kUpdateListCount; ++i) {
        if (c->_listSlot[i] < 0) continue;
        // Emptied, not erased: erasing would shift the entries under a running RunList and make
        // the other components' slots wrong.
        _lists[i][static_cast<size_t>(c->_listSlot[i])] = nullptr;
        c->_listSlot[i] = -1;
        _listDirty[i] = true;
    }
}

void Engine::CompactLists() {
    for (size_t i = 0; i < kUpdateListCount; ++i) {
        if (!_listDirty[i]) continue;
        auto& l = _lists[i];
        size_t w = 0;
        for (size_t r = 0; r < l.size(); ++r) {
            if (!l[r]) continue;
            // Slots must follow the move: [A, null, B] becomes [A, B] and B's slot goes from 2 to
            // 1. The order of the survivors is kept.
            l[r]->_listSlot[i] = static_cast<int32_t>(w);
            l[w++] = l[r];
        }
        l.resize(w);
        _listDirty[i] = false;
    }
}

void Engine::QueueDestroy(Object* o) {
    // Queued by id, so an object that is already gone when the flush comes is simply skipped.
    _destroyQueue.push_back(o->Id());
    if (_inFrame) return;
    if (HandlerScope::Active()) {
        HandlerScope::Defer();
    } else {
        FlushDestroyed();
    }
}

void Engine::FlushDestroyed() {
    // Destroying may queue more (OnDestroy destroying others): run until nothing is left. A destroy
    // asked for from inside the flush (outside a frame) only queues, so that the snapshot being walked
    // is never swapped under the walk.
    if (_flushing) return;
    HandlerScope handlers;  // a load asked for by OnDisable or OnDestroy waits for the flush to end
    _flushing = true;
    while (!_destroyQueue.empty()) {
        _destroySnapshot.swap(_destroyQueue);
        for (ObjectId id : _destroySnapshot) {
            if (Object* o = ObjectTable::Get(id)) Object::DestroyImmediate(o);
        }
        _destroySnapshot.clear();
    }
    // Reset before the HandlerScope above ends, because the deferred work released then may call
    // FlushDestroyed again.
    _flushing = false;
}

void Engine::RunDeferred() {
    if (_inFrame) return;  // the frame's end takes them
    _scenes.ProcessDeferred();
    FlushDestroyed();
}

void Engine::AddService(std::type_index type, std::unique_ptr<EngineService> service,
                        std::span<const ServicePhase> phases) {
    EngineService* s = service.get();
    // Must precede the push_back: the current size is the index the new service is about to get.
    _serviceIndex.emplace(type, _services.size());
    _services.push_back(std::move(service));
    for (const ServicePhase& p : phases) {
        auto& list = _phaseServices[static_cast<size_t>(p.phase)];
        // Inserts before the first larger order, so services of equal order keep their creation
        // order. Adding 0 to orders -100, 0, 10 places it third.
        auto at =
            std::find_if(list.begin(), list.end(), [&](const PhaseEntry& e) { return e.order > p.order; });
        list.insert(at, PhaseEntry{p.order, s});
    }
    // Scene notifications follow the frame order too: by earliest phase, then by order within it.
    const ServicePhase earliest = EarliestPhase(phases);
    const NotifyEntry entry{static_cast<int>(earliest.phase), earliest.order, s};
    auto at = std::find_if(_notifyOrder.begin(), _notifyOrder.end(), [&](const NotifyEntry& e) {
        return e.rank > entry.rank || (e.rank == entry.rank && e.order > entry.order);
    });
    _notifyOrder.insert(at, entry);
}

void Engine::RunServices(FramePhase phase) {
    const auto& list = _phaseServices[static_cast<size_t>(phase)];
    if (!list.empty()) RunPhaseServices(phase, list);  // most phases of a bare engine have none
}

void Engine::RunPhaseServices(FramePhase phase, const std::vector<PhaseEntry>& list) {
    // Over a copy: a service created during the phase waits for the phase's next turn.
    _serviceSnapshot.clear();
    for (const PhaseEntry& e : list) _serviceSnapshot.push_back(e.service);
    for (size_t i = 0; i < _serviceSnapshot.size(); ++i) _serviceSnapshot[i]->OnPhase(phase);
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) {
    std::vector<Transform*> all;
    auto collect = [&](Scene* s) {
        for (GameObject* root : s->RootObjects()) root->GetComponentsInChildren<Transform>(all, true);
    };
    for (const auto& s : _scenes.LoadedScenes()) collect(s.get());
    collect(_scenes.DontDestroyScene());
    // Ids are collected before the first call to fn: objects it destroys are skipped and objects
    // it creates are not visited.
    std::vector<ObjectId> ids;
    ids.reserve(all.size());
    for (Transform* t : all) ids.push_back(t->gameObject()->Id());
    for (ObjectId id : ids)
        if (auto* go = static_cast<GameObject*>(ObjectTable::Get(id))) fn(*go);
}

void Engine::NotifyPause(bool paused) {
    HandlerScope handlers;
    _paused = paused;
    ForEachObject([&](GameObject& go) {
        if (!go.ActiveInHierarchy()) return;
        // The size is read again on each pass because a handler may add components. The
        // HandlerScope above holds back destruction, so go stays valid throughout the loop.
        for (size_t i = 0; i < go.Components().size(); ++i) {
            Component* c = go.Components()[i].get();
            if (c->Enabled() && c->Created()) c->OnApplicationPause(paused);
        }
    });
}

void Engine::NotifyQuit() {
    HandlerScope handlers;
    ForEachObject([&](GameObject& go) {
        if (!go.ActiveInHierarchy()) return;
        for (size_t i = 0; i < go.Components().size(); ++i) {
            Component* c = go.Components()[i].get();
            if (c->Enabled() && c->Created()) c->OnApplicationQuit();
        }
    });
}

void Engine::NotifySceneLoaded(Scene& scene) {
    const std::vector<NotifyEntry> services = _notifyOrder;  // services created meanwhile are not told
    for (const NotifyEntry& e : services) e.service->OnSceneLoaded(scene);
}

void Engine::NotifySceneUnloaded(Scene& scene) {
    // Copied because a handler that creates a service makes AddService insert into _notifyOrder
    // during the walk.
    const std::vector<NotifyEntry> services = _notifyOrder;
    for (const NotifyEntry& e : services) e.service->OnSceneUnloaded(scene);
}

}  // namespace qv
