/*
 * Turns a member function pointer into a MethodInfo that can be called without knowing its type.
 * MakeMethodInfo reads the parameter type through MethodShape and ArgKindOf classifies it. The
 * target type and method are template arguments, so the lambdas capture nothing and fit in plain
 * function pointers. At call time invoke casts the component and ConvertArg unpacks the MethodArg.
 */
#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/MethodArg.h"
#include "engine/core/Object.h"

namespace qv {

class Component;

// One method that designer-bound events may call: a component type, a name and at most one argument.
struct MethodInfo {
    std::string typeName;  // the declaring type's content name
    std::string name;
    MethodArgKind argKind = MethodArgKind::None;
    const std::type_info* argType = &typeid(void);  // pointee type for Object/Asset arguments
    // Whether a component is of the method's type; whether an object fits the argument.
    bool (*isTarget)(Component*) = nullptr;
    // Stays null unless the parameter is a pointer, so test it before calling.
    bool (*acceptsArg)(Object*) = nullptr;
    // Does not check its inputs: the component must pass isTarget, and arg must hold the
    // alternative that argKind calls for.
    void (*invoke)(Component* target, const MethodArg& arg) = nullptr;
};

namespace detail {

template <class A>
using MethodParam = std::remove_cvref_t<A>;

template <class P>
constexpr MethodArgKind ArgKindOf() {
    // bool is tested first because it is also an integral type and would otherwise be classed as
    // Int.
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
        // The condition depends on P so that it fails only when this branch is instantiated.
        static_assert(sizeof(P) == 0,
                      "bound methods take no argument or one of: int, float, bool, string, pointer");
    }
}

// std::get throws std::bad_variant_access when the argument holds another alternative; an int
// given for a float parameter is not converted.
template <class P>
P ConvertArg(const MethodArg& a) {
    if constexpr (std::is_same_v<P, bool>) {
        return std::get<bool>(a.value);
    } else if constexpr (std::is_integral_v<P>) {
        return static_cast<P>(std::get<int32_t>(a.value));
    } else if constexpr (std::is_floating_point_v<P>) {
        return static_cast<P>(std::get<float>(a.value));
    } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
        // A string_view result points into the MethodArg, so it is valid only while that argument
        // lives.
        return P(std::get<std::string>(a.value));
    } else {
        using T = std::remove_pointer_t<P>;
        // A destroyed object, or one of the wrong type, reaches the method as null.
        Object* o = ObjectTable::Get(std::get<ObjectId>(a.value));
        return o ? dynamic_cast<T*>(o) : nullptr;
    }
}

// The primary template has no definition, so binding a method with two or more parameters fails to
// compile.
template <class Sig>
struct MethodShape;
template <class R, class C>
struct MethodShape<R (C::*)()> {
    using Arg = void;
};
template <class R, class C>
struct MethodShape<R (C::*)() const> {
    using Arg = void;
};
template <class R, class C, class A>
struct MethodShape<R (C::*)(A)> {
    using Arg = MethodParam<A>;
};
template <class R, class C, class A>
struct MethodShape<R (C::*)(A) const> {
    using Arg = MethodParam<A>;
};

// The invoker of a member of T (or of a base of T) that takes nothing or one argument.
template <class T, auto Method>
MethodInfo MakeMethodInfo(std::string name) {
    using Arg = typename MethodShape<decltype(Method)>::Arg;
    // typeName is not set here and comes back empty.
    MethodInfo info;
    info.name = std::move(name);
    info.isTarget = [](Component* c) { return c && dynamic_cast<T*>(c) != nullptr; };
    if constexpr (std::is_void_v<Arg>) {
        info.invoke = [](Component* c, const MethodArg&) { (dynamic_cast<T*>(c)->*Method)(); };
    } else {
        info.argKind = ArgKindOf<Arg>();
        if constexpr (std::is_pointer_v<Arg>) {
            using P = std::remove_cv_t<std::remove_pointer_t<Arg>>;
            info.argType = &typeid(P);
            info.acceptsArg = [](Object* o) { return o && dynamic_cast<P*>(o) != nullptr; };
        }
        info.invoke = [](Component* c, const MethodArg& a) {
            (dynamic_cast<T*>(c)->*Method)(ConvertArg<Arg>(a));
        };
    }
    return info;
}

}  // namespace detail
}  // namespace qv
