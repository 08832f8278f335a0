/*
 * Allocates coroutine frames and links routines to their RoutineState. The leaf is the innermost
 * running routine: awaiting a child moves it down, the child's end moves it back up, and the wait
 * functions record there what must happen before it is resumed.
 */
#include "engine/core/Routine.h"

#include <array>
#include <new>

#include "engine/core/Engine.h"

namespace qv {
namespace {

// Free lists for coroutine frames in 64-byte size classes up to 4 KiB.
constexpr size_t kClass = 64;
constexpr size_t kClasses = 64;

// Each free block stores the pointer to the next one in its own first bytes. The lists have no
// lock.
struct FrameCache {
    std::array<void*, kClasses> heads{};
    ~FrameCache() {
        for (void* head : heads) {
            while (head) {
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
        }
    }
};

FrameCache& cache() {
    static FrameCache c;
    return c;
}

// Under AddressSanitizer frames go straight to the heap, so a frame used after its routine ended is
// reported instead of landing on a recycled block.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleFrames = false;
#else
constexpr bool kRecycleFrames = true;
#endif

// Rounds up to whole classes: 200 bytes gives 4, a 256-byte block. A result of kClasses (from 4033
// bytes on) means the plain heap.
size_t classOf(size_t size) {
    return kRecycleFrames ? (size + kClass - 1) / kClass : kClasses;
}

}  // namespace

void* Routine::promise_type::operator new(size_t size) {
    const size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    void*& head = cache().heads[c];
    if (head) {
        void* p = head;
        head = *static_cast<void**>(p);
        return p;
    }
    return ::operator new(c* kClass);
}

// The size must match the one given to operator new, since it alone picks the list or the heap.
void Routine::promise_type::operator delete(void* p, size_t size) noexcept {
    const size_t c = classOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    void*& head = cache().heads[c];
    *static_cast<void**>(p) = head;
    head = p;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // The parent is resumed directly by the returned handle, without waiting for a frame.
        if (p.state) p.state->leaf = Handle::from_address(p.continuation.address());
        return p.continuation;
    }
    // With no parent, control returns to whoever called resume(), which then sees the root as
    // done.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = _handle.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->leaf = _handle;
    return _handle;
}

void Routine::await_resume() const {
    // An exception that ended the child continues in the parent, at its co_await.
    if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
}

namespace detail {

static RoutineState& stateOf(Routine::Handle h) {
    return *h.promise().state;
}

// Clears the previous wait and stamps the frame. Two seconds asked for at time 10 give a wakeTime
// of 12.
void SuspendOn(Routine::Handle h, WaitKind kind, double seconds) {
    RoutineState& s = stateOf(h);
    const Clock& clock = Engine::Instance().GetClock();
    s.leaf = h;
    s.wait = kind;
    s.startFrame = clock.frameCount;
    s.condition.Reset();
    s.operation = nullptr;
    if (kind == WaitKind::ScaledSeconds) s.wakeTime = clock.time + seconds;
    if (kind == WaitKind::RealtimeSeconds) s.wakeTime = clock.unscaledTime + seconds;
}

void SuspendOnCondition(Routine::Handle h, InplaceFunction<bool(), 32> condition) {
    // SuspendOn must come first, because it resets the condition and operation.
    SuspendOn(h, WaitKind::Condition, 0);
    stateOf(h).condition = std::move(condition);
}

void SuspendOnOperation(Routine::Handle h, const AwaitableOperation* op) {
    SuspendOn(h, WaitKind::Condition, 0);
    stateOf(h).operation = op;
}

}  // namespace detail
}  // namespace qv
