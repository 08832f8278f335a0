/*
 * Type-erases a callable behind a table of plain function pointers. Construction places the
 * callable in _storage or on the heap and sets _ops last; from then on calls, copies, moves and
 * destruction go through _ops, which alone knows the real type. A null _ops means empty, and a
 * non-null _heap means the callable is not in _storage.
 */
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace qv {

template <class Signature, size_t Capacity = 48>
class InplaceFunction;

// A copyable callable that keeps captures up to Capacity bytes inside itself, so storing the small
// closures of per-frame code allocates nothing. Larger captures fall back to the heap.
template <class R, class... Args, size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
  public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // The constraint keeps this template from taking over copies of a non-const InplaceFunction,
    // which it would otherwise match better than the copy constructor does.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    InplaceFunction(F&& f) {
        Assign(std::forward<F>(f));
    }

    InplaceFunction(const InplaceFunction& other) { CopyFrom(other); }
    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            // Resetting first leaves this object empty if the copy then throws, since CopyFrom
            // sets _ops only after the copy succeeds.
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }

    // An empty object must not be called, as _ops is null then. The callable is reached as
    // non-const even through a const wrapper, so a mutable lambda may change its captures.
    R operator()(Args... args) const { return _ops->invoke(Target(), std::forward<Args>(args)...); }

    void Reset() {
        if (_ops) {
            _ops->destroy(const_cast<void*>(static_cast<const void*>(_storage)), _heap);
            _ops = nullptr;
            _heap = nullptr;
        }
    }

  private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(const void* src, void* dstStorage, void*& dstHeap, void* srcHeap);
        void (*move)(void* srcStorage, void*& srcHeap, void* dstStorage, void*& dstHeap);
        void (*destroy)(void* storage, void* heap);
    };

    // A throwing move would break the noexcept move operations, so such types go to the heap
    // whatever their size, as do over-aligned ones. With the default 48 bytes, a lambda holding
    // six 8-byte pointers fits and one holding seven does not.
    template <class F>
    static constexpr bool kInline =
        sizeof(F) <= Capacity &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    template <class F>
    static const Ops* OpsFor() {
        static const Ops ops = {
            [](void* t, Args&&... a) -> R { return (*static_cast<F*>(t))(std::forward<Args>(a)...); },
            [](const void* src, void* dst, void*& dstHeap, void* srcHeap) {
                if constexpr (kInline<F>) {
                    (void)srcHeap;
                    (void)dstHeap;
                    new (dst) F(*static_cast<const F*>(src));
                } else {
                    (void)src;
                    (void)dst;
                    dstHeap = new F(*static_cast<const F*>(srcHeap));
                }
            },
            [](void* src, void*& srcHeap, void* dst, void*& dstHeap) {
                if constexpr (kInline<F>) {
                    new (dst) F(std::move(*static_cast<F*>(src)));
                    // The source is destroyed here because MoveFrom then clears its _ops, after
                    // which nothing else would run this destructor.
                    static_cast<F*>(src)->~F();
                } else {
                    (void)src;
                    (void)dst;
                    dstHeap = srcHeap;
                    srcHeap = nullptr;
                }
            },
            [](void* storage, void* heap) {
                if constexpr (kInline<F>) {
                    (void)heap;
                    static_cast<F*>(storage)->~F();
                } else {
                    (void)storage;
                    delete static_cast<F*>(heap);
                }
            },
        };
        return &ops;
    }

    template <class F>
    void Assign(F&& f) {
        using D = std::decay_t<F>;
        // A null function or member pointer leaves the object empty, so operator bool reports
        // false for it.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (!f) return;
        }
        if constexpr (kInline<D>) {
            new (_storage) D(std::forward<F>(f));
        } else {
            _heap = new D(std::forward<F>(f));
        }
        _ops = OpsFor<D>();
    }

    void* Target() const { return _heap ? _heap : const_cast<void*>(static_cast<const void*>(_storage)); }

    void CopyFrom(const InplaceFunction& other) {
        if (!other._ops) return;
        other._ops->copy(other._storage, _storage, _heap, other._heap);
        _ops = other._ops;
    }
    void MoveFrom(InplaceFunction& other) {
        if (!other._ops) return;
        other._ops->move(other._storage, other._heap, _storage, _heap);
        _ops = other._ops;
        other._ops = nullptr;
    }

    // Left uninitialised; it holds a live callable only while _ops is set and _heap is null.
    alignas(std::max_align_t) unsigned char _storage[Capacity];
    void* _heap = nullptr;
    const Ops* _ops = nullptr;
};

}  // namespace qv
