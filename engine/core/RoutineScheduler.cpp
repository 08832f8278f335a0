#include "engine/core/RoutineScheduler.h"

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/HandlerScope.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace qv {

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineState& RoutineScheduler::Allocate(uint32_t& index) {
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.push_back(std::make_unique<RoutineState>());
    }
    ++_running;
    return *_slots[index];
}

void RoutineScheduler::Free(uint32_t index) {
    RoutineState& s = *_slots[index];
    if (!s.active) return;
    s.active = false;
    if (++s.generation == 0) s.generation = 1;
    if (auto* c = static_cast<Component*>(ObjectTable::Get(s.owner)); c && c->gameObject())
        --c->gameObject()->_routineCount;
    --_running;
    // A routine stopped from its own body (it deactivated or destroyed its object, or stopped itself)
    // cannot have its frame destroyed under it: it runs on to its next wait, and Step releases it there.
    if (s.executing) {
        s.releasePending = true;
        return;
    }
    Release(index);
}

void RoutineScheduler::Release(uint32_t index) {
    RoutineState& s = *_slots[index];
    Routine::Handle root = s.root;
    s.root = s.leaf = {};
    s.condition.Reset();
    s.operation = nullptr;
    s.releasePending = false;
    _free.push_back(index);
    if (root) root.destroy();  // may run destructors of locals; the slot is already free
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    if (!owner.gameObject()->ActiveInHierarchy()) {
        // It could never be stopped by deactivation, the rule that ends every routine of an object.
        Log::Error("Routine not started: its object is inactive", &owner);
        return {};
    }
    uint32_t index;
    RoutineState& s = Allocate(index);
    s.root = s.leaf = routine.Release();
    s.owner = owner.Id();
    s.ownerObject = owner.gameObject()->Id();
    s.wait = WaitKind::None;
    s.active = true;
    s.root.promise().state = &s;
    ++owner.gameObject()->_routineCount;
    RoutineHandle handle{index, s.generation};
    // Outside a frame, the body may go on using its component after asking for a load (frames resume
    // routines only where loads wait for the frame's end anyway).
    HandlerScope handlers;
    Step(index);
    return handle;
}

void RoutineScheduler::Step(uint32_t index) {
    RoutineState& s = *_slots[index];
    s.wait = WaitKind::None;
    s.executing = true;
    s.leaf.resume();
    s.executing = false;
    if (s.releasePending) {
        Release(index);  // stopped from inside; now suspended (or finished), so its frame can go
        return;
    }
    if (!s.active) return;
    if (s.root.done()) {
        if (s.root.promise().error) {
            try {
                std::rethrow_exception(s.root.promise().error);
            } catch (const std::exception& e) {
                Log::Error(std::string("Routine failed: ") + e.what(), ObjectTable::Get(s.owner));
            } catch (...) {
                Log::Error("Routine failed with an unknown exception", ObjectTable::Get(s.owner));
            }
        }
        Free(index);
    }
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (h.index < _slots.size() && _slots[h.index]->generation == h.generation) Free(h.index);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return h.index < _slots.size() && _slots[h.index]->generation == h.generation && _slots[h.index]->active;
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    for (uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i]->active && _slots[i]->owner == owner.Id()) Free(i);
}

void RoutineScheduler::StopAllOnObject(ObjectId gameObject) {
    for (uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i]->active && _slots[i]->ownerObject == gameObject) Free(i);
}

void RoutineScheduler::StopAll() {
    for (uint32_t i = 0; i < _slots.size(); ++i) Free(i);
}

bool RoutineScheduler::Ready(const RoutineState& s, const Clock& clock, double realtime) const {
    if (s.startFrame >= clock.frameCount) return false;  // waits always last at least one frame
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::ScaledSeconds:
            return clock.time >= s.wakeTime - 1e-9;
        case WaitKind::RealtimeSeconds:
            return realtime >= s.wakeTime - 1e-9;
        case WaitKind::Condition:
            return s.operation ? s.operation->IsDone() : s.condition();
    }
    return false;
}

void RoutineScheduler::Resume(const Clock& clock, double realtime) {
    const size_t count = _slots.size();
    for (uint32_t i = 0; i < count; ++i) {
        RoutineState& s = *_slots[i];
        if (!s.active) continue;
        if (!ObjectTable::Get(s.owner)) {
            Free(i);
            continue;
        }
        if (Ready(s, clock, realtime)) Step(i);
    }
}

}  // namespace qv
