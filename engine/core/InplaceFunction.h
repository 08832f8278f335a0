/*
 * Type-erases a callable behind two pointers: one to the function that calls it and one to a table
 * of copy, move and destroy operations. Assign constructs the callable in the storage or on the
 * heap and sets both pointers, which are null together when the object is empty. Copies and moves
 * go through the table, since by then the concrete type is known only to the functions stored
 * there.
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

    // Excluding InplaceFunction itself keeps this template from taking copies and moves of the
    // same type, which would otherwise wrap one wrapper inside another.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    InplaceFunction(F&& f) {
        Assign(std::forward<F>(f));
    }

    InplaceFunction(const InplaceFunction& other) { CopyFrom(other); }
    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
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

    explicit operator bool() const { return _invoke != nullptr; }

    // Does not test for empty, so check the bool conversion first. The cast drops const because
    // the callable is invoked as non-const, so a mutable lambda can change its captures even
    // through a const wrapper.
    R operator()(Args... args) const {
        return _invoke(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...);
    }

    void Reset() {
        if (_ops) {
            _ops->destroy(_storage);
            _ops = nullptr;
            _invoke = nullptr;
        }
    }

  private:
    // Small trivially copyable arguments travel in registers, not through a reference to a temporary.
    template <class A>
    using Pass = std::conditional_t<
        std::is_trivially_copyable_v<A> && !std::is_reference_v<A> && sizeof(A) <= 2 * sizeof(void*), A, A&&>;
    using Invoke = R (*)(void*, Pass<Args>...);

    // A heap-held callable keeps its pointer in the first bytes of the storage, so calling never branches
    // on where the callable lives.
    struct Ops {
        void (*copy)(const void* src, void* dst);
        void (*move)(void* src, void* dst);
        void (*destroy)(void* storage);
    };

    // The move must not throw because the wrapper's own move is noexcept. With the default
    // Capacity, a 48-byte closure stays inside and a 56-byte one goes to the heap, where a move
    // only hands over the pointer.
    template <class F>
    static constexpr bool kInline =
        sizeof(F) <= Capacity &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    template <class F>
    static F& Held(void* storage) {
        if constexpr (kInline<F>) {
            return *static_cast<F*>(storage);
        } else {
            return **static_cast<F**>(storage);
        }
    }

    template <class F>
    static R InvokeHeld(void* storage, Pass<Args>... args) {
        return Held<F>(storage)(std::forward<Args>(args)...);
    }

    template <class F>
    static const Ops* OpsFor() {
        static const Ops ops = {
            [](const void* src, void* dst) {
                const F& from = Held<F>(const_cast<void*>(src));
                if constexpr (kInline<F>) {
                    new (dst) F(from);
                } else {
                    *static_cast<F**>(dst) = new F(from);
                }
            },
            [](void* src, void* dst) {
                if constexpr (kInline<F>) {
                    new (dst) F(std::move(*static_cast<F*>(src)));
                    // The source is destroyed here, so MoveFrom must clear its pointers without
                    // calling destroy again.
                    static_cast<F*>(src)->~F();
                } else {
                    *static_cast<F**>(dst) = *static_cast<F**>(src);
                }
            },
            [](void* storage) {
                if constexpr (kInline<F>) {
                    static_cast<F*>(storage)->~F();
                } else {
                    delete *static_cast<F**>(storage);
                }
            },
        };
        return &ops;
    }

    template <class F>
    void Assign(F&& f) {
        using D = std::decay_t<F>;
        // A null function or member pointer leaves the wrapper empty, so the bool conversion
        // reports it instead of a later call jumping to null.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (!f) return;
        }
        if constexpr (kInline<D>) {
            new (_storage) D(std::forward<F>(f));
        } else {
            *reinterpret_cast<D**>(_storage) = new D(std::forward<F>(f));
        }
        _ops = OpsFor<D>();
        _invoke = &InvokeHeld<D>;
    }

    // Expects this object to be empty: assignment calls Reset first. The pointers are set after
    // the copy, so if copying throws during an assignment, the target stays empty and nothing
    // unbuilt is destroyed.
    void CopyFrom(const InplaceFunction& other) {
        if (!other._ops) return;
        other._ops->copy(other._storage, _storage);
        _ops = other._ops;
        _invoke = other._invoke;
    }
    void MoveFrom(InplaceFunction& other) {
        if (!other._ops) return;
        other._ops->move(other._storage, _storage);
        _ops = other._ops;
        _invoke = other._invoke;
        // Ownership has passed on; for a heap-held callable both storages now hold the same
        // pointer, and clearing the source prevents a second delete.
        other._ops = nullptr;
        other._invoke = nullptr;
    }

    alignas(std::max_align_t) unsigned char _storage[Capacity];
    Invoke _invoke = nullptr;
    const Ops* _ops = nullptr;
};

}  // namespace qv
