#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class Prefab;
struct TypeInfo;
template <class T>
class TypeBuilder;
template <class T>
const TypeInfo& TypeOf();

// How a configured field is written in content files; see docs/content.md.
enum class FieldKind : uint8_t {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,          // written as Euler degrees [x, y, z]
    Enum,          // by name
    Asset,         // T* or Ref<T> with T a DefinitionAsset: an asset path
    ObjectRef,     // GameObject* or Ref<GameObject>: an id in the same file
    ComponentRef,  // T* or Ref<T> with T a component (or an interface of one): an id in the same file
    Prefab,        // PrefabRef<T>: a prefab path
    Vector,        // std::vector of any kind but bool
    Struct,        // a registered value struct
    Event,         // BoundEvent: a list of bindings
};

// The type-erased description of a field's C++ type; the content loader works through it, so that
// headers that declare fields never see the JSON library.
struct FieldType {
    FieldKind kind;
    const std::type_info* cppType;
    // Pointee of references, T of PrefabRef<T>, the enum type.
    const std::type_info* targetType = &typeid(void);
    // Vector
    const FieldType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    // Enum
    void (*setEnum)(void*, int64_t) = nullptr;
    int64_t (*getEnum)(const void*) = nullptr;
    // Asset, ObjectRef, ComponentRef: whether an object has the field's type, and the accessors.
    bool (*accepts)(Object*) = nullptr;
    void (*setObject)(void*, Object*) = nullptr;
    Object* (*getObject)(const void*) = nullptr;
    // Prefab
    void (*setPrefab)(void*, Prefab*) = nullptr;
    Prefab* (*getPrefab)(const void*) = nullptr;
    // Struct (resolved lazily so that a struct may hold a vector of itself)
    const TypeInfo& (*structType)() = nullptr;
};

// Opens private Reflect functions to the registry: `friend struct qv::TypeAccess;`.
struct TypeAccess {
    template <class T>
    static constexpr bool HasReflect = requires(TypeBuilder<T>& b) {
        T::Reflect(b);
    };
    template <class T>
    static void Reflect(TypeBuilder<T>& b) {
        T::Reflect(b);
    }
};

template <class M>
struct FieldTraits {
    static_assert(sizeof(M) == 0,
                  "unsupported field type: see FieldKind (structs need a static Reflect(TypeBuilder<S>&))");
};

template <class M>
const FieldType& FieldTypeOf() {
    static const FieldType type = FieldTraits<M>::Make();
    return type;
}

namespace detail {

template <class M>
FieldType Plain(FieldKind kind) {
    return FieldType{kind, &typeid(M)};
}

template <class T>
constexpr FieldKind ReferenceKind() {
    if constexpr (std::is_same_v<T, GameObject>) {
        return FieldKind::ObjectRef;
    } else if constexpr (std::is_base_of_v<DefinitionAsset, T>) {
        return FieldKind::Asset;
    } else {
        return FieldKind::ComponentRef;
    }
}

// T stays dependent so that GameObject needs to be complete only where a field is instantiated.
template <class T>
bool Accepts(Object* o) {
    return o && dynamic_cast<T*>(o) != nullptr;
}

}  // namespace detail

#define QV_PLAIN_FIELD(CppType, Kind)                                               \
    template <>                                                                     \
    struct FieldTraits<CppType> {                                                   \
        static FieldType Make() { return detail::Plain<CppType>(FieldKind::Kind); } \
    }
QV_PLAIN_FIELD(bool, Bool);
QV_PLAIN_FIELD(int32_t, Int);
QV_PLAIN_FIELD(int64_t, Int64);
QV_PLAIN_FIELD(float, Float);
QV_PLAIN_FIELD(double, Double);
QV_PLAIN_FIELD(std::string, String);
QV_PLAIN_FIELD(Vec2, Vec2);
QV_PLAIN_FIELD(Vec3, Vec3);
QV_PLAIN_FIELD(Vec4, Vec4);
QV_PLAIN_FIELD(Quat, Quat);
#undef QV_PLAIN_FIELD

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    static FieldType Make() {
        FieldType t = detail::Plain<E>(FieldKind::Enum);
        t.targetType = &typeid(E);
        t.setEnum = [](void* f, int64_t v) { *static_cast<E*>(f) = static_cast<E>(v); };
        t.getEnum = [](const void* f) { return static_cast<int64_t>(*static_cast<const E*>(f)); };
        return t;
    }
};

template <class T>
struct FieldTraits<T*> {
    static FieldType Make() {
        FieldType t = detail::Plain<T*>(detail::ReferenceKind<T>());
        t.targetType = &typeid(T);
        t.accepts = &detail::Accepts<T>;
        t.setObject = [](void* f, Object* o) { *static_cast<T**>(f) = o ? dynamic_cast<T*>(o) : nullptr; };
        t.getObject = [](const void* f) -> Object* {
            T* p = *static_cast<T* const*>(f);
            if constexpr (std::is_base_of_v<Object, T>) {
                return p;
            } else {
                return dynamic_cast<Object*>(p);
            }
        };
        return t;
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static FieldType Make() {
        FieldType t = detail::Plain<Ref<T>>(detail::ReferenceKind<T>());
        t.targetType = &typeid(T);
        t.accepts = &detail::Accepts<T>;
        t.setObject = [](void* f, Object* o) {
            static_cast<Ref<T>*>(f)->Reset(o ? dynamic_cast<T*>(o) : nullptr);
        };
        t.getObject = [](const void* f) { return ObjectTable::Get(static_cast<const Ref<T>*>(f)->Id()); };
        return t;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static_assert(!std::is_same_v<E, bool>,
                  "std::vector<bool> fields are not supported: use std::vector<int32_t>");
    static FieldType Make() {
        using V = std::vector<E>;
        FieldType t = detail::Plain<V>(FieldKind::Vector);
        t.element = &FieldTypeOf<E>();
        t.size = [](const void* v) { return static_cast<const V*>(v)->size(); };
        t.resize = [](void* v, size_t n) { static_cast<V*>(v)->resize(n); };
        t.at = [](void* v, size_t i) -> void* { return &(*static_cast<V*>(v))[i]; };
        return t;
    }
};

template <class S>
requires(std::is_class_v<S> && !std::is_base_of_v<Object, S> &&
         TypeAccess::HasReflect<S>) struct FieldTraits<S> {
    static FieldType Make() {
        FieldType t = detail::Plain<S>(FieldKind::Struct);
        t.structType = &TypeOf<S>;
        return t;
    }
};

}  // namespace qv
