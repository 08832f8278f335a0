#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/MethodArg.h"
#include "engine/core/Object.h"

namespace qv {

class Component;
class GameObject;

// One method that designer-bound events may call: a component type, a name and at most one argument.
struct MethodInfo {
    std::string typeName;
    std::string name;
    MethodArgKind argKind = MethodArgKind::None;
    const std::type_info* argType = &typeid(void);  // pointee type for Object/Asset arguments
    // Whether a component is of the method's type; whether an object fits the argument.
    bool (*isTarget)(Component*) = nullptr;
    bool (*acceptsArg)(Object*) = nullptr;
    void (*invoke)(Component* target, const MethodArg& arg) = nullptr;
};

// (component type name, method name) -> invoker. Filled during static initialisation by
// QV_REGISTER_METHOD; read-only afterwards.
class MethodRegistry {
  public:
    static void Add(MethodInfo info);
    // Looks along the registered bases of typeName as well.
    static const MethodInfo* Find(std::string_view typeName, std::string_view method);
};

namespace detail {

template <class A>
using MethodParam = std::remove_cvref_t<A>;

template <class P>
constexpr MethodArgKind ArgKindOf() {
    if constexpr (std::is_same_v<P, bool>) {
        return MethodArgKind::Bool;
    } else if constexpr (std::is_integral_v<P>) {
        return MethodArgKind::Int;
    } else if constexpr (std::is_floating_point_v<P>) {
        return MethodArgKind::Float;
    } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
        return MethodArgKind::String;
    } else if constexpr (std::is_pointer_v<P>) {
        using T = std::remove_cv_t<std::remove_pointer_t<P>>;
        if constexpr (std::is_base_of_v<DefinitionAsset, T>) {
            return MethodArgKind::Asset;
        } else {
            return MethodArgKind::Object;
        }
    } else {
        static_assert(sizeof(P) == 0,
                      "bound methods take no argument or one of: int, float, bool, string, pointer");
    }
}

template <class P>
P ConvertArg(const MethodArg& a) {
    if constexpr (std::is_same_v<P, bool>) {
        return std::get<bool>(a.value);
    } else if constexpr (std::is_integral_v<P>) {
        return static_cast<P>(std::get<int32_t>(a.value));
    } else if constexpr (std::is_floating_point_v<P>) {
        return static_cast<P>(std::get<float>(a.value));
    } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
        return P(std::get<std::string>(a.value));
    } else {
        using T = std::remove_pointer_t<P>;
        Object* o = ObjectTable::Get(std::get<ObjectId>(a.value));
        return o ? dynamic_cast<T*>(o) : nullptr;
    }
}

template <class T, class Sig>
struct MethodShape;
template <class T, class R, class C>
struct MethodShape<T, R (C::*)()> {
    using Arg = void;
};
template <class T, class R, class C>
struct MethodShape<T, R (C::*)() const> {
    using Arg = void;
};
template <class T, class R, class C, class A>
struct MethodShape<T, R (C::*)(A)> {
    using Arg = MethodParam<A>;
};
template <class T, class R, class C, class A>
struct MethodShape<T, R (C::*)(A) const> {
    using Arg = MethodParam<A>;
};

}  // namespace detail

template <class T, auto Method>
bool RegisterMethod(const char* typeName, const char* methodName) {
    using Arg = typename detail::MethodShape<T, decltype(Method)>::Arg;
    MethodInfo info;
    info.typeName = typeName;
    info.name = methodName;
    info.isTarget = [](Component* c) { return c && dynamic_cast<T*>(c) != nullptr; };
    if constexpr (std::is_void_v<Arg>) {
        info.invoke = [](Component* c, const MethodArg&) { (dynamic_cast<T*>(c)->*Method)(); };
    } else {
        info.argKind = detail::ArgKindOf<Arg>();
        if constexpr (std::is_pointer_v<Arg>) {
            using P = std::remove_cv_t<std::remove_pointer_t<Arg>>;
            info.argType = &typeid(P);
            info.acceptsArg = [](Object* o) { return o && dynamic_cast<P*>(o) != nullptr; };
        }
        info.invoke = [](Component* c, const MethodArg& a) {
            (dynamic_cast<T*>(c)->*Method)(detail::ConvertArg<Arg>(a));
        };
    }
    MethodRegistry::Add(std::move(info));
    return true;
}

}  // namespace qv

#define QV_METHOD_CAT2(a, b) a##b
#define QV_METHOD_CAT(a, b) QV_METHOD_CAT2(a, b)
// In the component's .cpp, at namespace scope: QV_REGISTER_METHOD(PickableSpawner, Upgrade).
// The method must not be overloaded.
#define QV_REGISTER_METHOD(T, M)                                                                            \
    namespace {                                                                                             \
    [[maybe_unused]] const bool QV_METHOD_CAT(qvMethod_, __COUNTER__) = ::qv::RegisterMethod<T, &T::M>(#T,  \
                                                                                                       #M); \
    }
