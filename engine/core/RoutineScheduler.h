/*
 * Start puts a routine into a slot and runs it to its first wait; Resume later steps those whose
 * wait is over. Freeing a slot changes its generation, so older handles stop matching.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace qv {

class Component;
struct Clock;

// Owns the running routines and resumes them once per frame, in the routine phase.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& owner);
    void StopAllOnObject(ObjectId gameObject);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return _running; }

    void Resume(const Clock& clock, double realtime);
    void StopAll();

  private:
    RoutineState& Allocate(uint32_t& index);
    void Free(uint32_t index);
    void Release(uint32_t index);
    bool Ready(const RoutineState& s, const Clock& clock, double realtime) const;
    void Step(uint32_t index);

    // Held by pointer, because promises keep the address of their RoutineState while this vector
    // grows.
    std::vector<std::unique_ptr<RoutineState>> _slots;
    std::vector<uint32_t> _free;
    size_t _running = 0;
};

}  // namespace qv
