#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/InplaceFunction.h"
#include "engine/core/Object.h"

namespace qv {

class RoutineScheduler;
struct RoutineState;

// A timed routine: a C++20 coroutine that suspends on the waits below. Started through
// Component::StartRoutine (runs at once to its first wait) or awaited by another routine.
class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Frames come from size-class free lists, so starting routines in steady state allocates nothing.
        static void* operator new(size_t size);
        static void operator delete(void* p, size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it inline; the awaiting routine resumes when it ends.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const;

  private:
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// What a suspended routine waits for.
enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealtimeSeconds, Condition };

// Something that completes later on the main thread (an HTTP request, a scene load).
class AwaitableOperation {
  public:
    virtual ~AwaitableOperation() = default;
    virtual bool IsDone() const = 0;
};

struct RoutineState {
    Routine::Handle root;
    Routine::Handle leaf;
    ObjectId owner;  // the component that started it
    ObjectId ownerObject;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    uint64_t startFrame = 0;
    InplaceFunction<bool(), 32> condition;
    const AwaitableOperation* operation = nullptr;
    uint32_t generation = 1;
    bool active = false;
    bool executing = false;       // its body is running right now (inside RoutineScheduler::Step)
    bool releasePending = false;  // stopped while executing: released once it next suspends
};

struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
};

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double seconds);
void SuspendOnCondition(Routine::Handle h, InplaceFunction<bool(), 32> condition);
void SuspendOnOperation(Routine::Handle h, const AwaitableOperation* op);
}  // namespace detail

struct NextFrame {
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::ScaledSeconds, seconds); }
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    explicit WaitRealtime(double ms) : milliseconds(ms) {}
    double milliseconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, WaitKind::RealtimeSeconds, milliseconds / 1000.0);
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(InplaceFunction<bool(), 32> c) : condition(std::move(c)) {}
    InplaceFunction<bool(), 32> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) { detail::SuspendOnCondition(h, std::move(condition)); }
    void await_resume() const noexcept {}
};

// Suspends until the operation reports done; checked once per frame on the main thread.
struct WaitFor {
    explicit WaitFor(const AwaitableOperation& op) : operation(&op) {}
    const AwaitableOperation* operation;
    bool await_ready() const { return operation->IsDone(); }
    void await_suspend(Routine::Handle h) const { detail::SuspendOnOperation(h, operation); }
    void await_resume() const noexcept {}
};

}  // namespace qv
