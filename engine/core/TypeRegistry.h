#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DefinitionAsset.h"
#include "engine/core/FieldType.h"
#include "engine/core/TypeInfo.h"

namespace qv {

// Names of an enum's values as written in content files.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
    const std::string* NameOf(int64_t value) const;
    bool ValueOf(std::string_view valueName, int64_t& out) const;
};

// Every type that content files may name. Registration happens during static initialisation
// (QV_REGISTER_* in a .cpp); lookups are read-only afterwards, so loader threads may use them.
class TypeRegistry {
  public:
    static void Add(TypeInfo& info);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    static std::vector<const TypeInfo*> All();

    static void AddEnum(const std::type_info& type, EnumInfo info);
    static const EnumInfo* FindEnum(const std::type_info& type);
    // A readable name for a C++ type: its registered name, else the demangled name.
    static std::string NameOf(const std::type_info& type);
};

// Declares the configured fields of T inside T's static Reflect function:
//     static void Reflect(qv::TypeBuilder<Spawner>& b) {
//         b.Base<Building>();
//         b.Field("_interval", &Spawner::_interval).Required();
//     }
template <class T>
class TypeBuilder {
  public:
    class FieldOptions {
      public:
        explicit FieldOptions(FieldInfo& f) : _f(f) {}
        FieldOptions& Required() {
            _f.required = true;
            return *this;
        }

      private:
        FieldInfo& _f;
    };

    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // Inherits B's fields; B must have a Reflect function of its own (it need not be registered).
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        _info.base = &TypeOf<B>();
        _info.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }

    template <class M, class C>
    FieldOptions Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.type = &FieldTypeOf<M>();
        f.access = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
        _info.fields.push_back(std::move(f));
        return FieldOptions(_info.fields.back());
    }

  private:
    TypeInfo& _info;
};

namespace detail {

template <class T>
TypeInfo BuildTypeInfo() {
    TypeInfo info;
    info.cppType = &typeid(T);
    if constexpr (std::is_base_of_v<Object, T>) {
        info.fromObject = [](Object* o) -> void* { return o ? dynamic_cast<T*>(o) : nullptr; };
    }
    if constexpr (TypeAccess::HasReflect<T>) {
        TypeBuilder<T> b(info);
        TypeAccess::Reflect<T>(b);
    }
    return info;
}

template <class T>
TypeInfo& MutableTypeOf() {
    static TypeInfo info = BuildTypeInfo<T>();
    return info;
}

}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    return detail::MutableTypeOf<T>();
}

template <class T>
bool RegisterComponent(const char* name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = detail::MutableTypeOf<T>();
    info.name = name;
    info.category = TypeCategory::Component;
    if constexpr (!std::is_abstract_v<T>) {
        info.createComponent = []() -> Component* { return new T(); };
        info.hooks = HookMaskOf<T>();
    }
    TypeRegistry::Add(info);
    return true;
}

template <class T>
bool RegisterAsset(const char* name) {
    static_assert(std::is_base_of_v<DefinitionAsset, T>);
    TypeInfo& info = detail::MutableTypeOf<T>();
    info.name = name;
    info.category = TypeCategory::Asset;
    if constexpr (!std::is_abstract_v<T>) info.createAsset = []() -> DefinitionAsset* { return new T(); };
    TypeRegistry::Add(info);
    return true;
}

template <class T>
bool RegisterStruct(const char* name) {
    TypeInfo& info = detail::MutableTypeOf<T>();
    info.name = name;
    info.category = TypeCategory::Struct;
    TypeRegistry::Add(info);
    return true;
}

template <class E>
bool RegisterEnum(const char* name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info;
    info.name = name;
    for (const auto& [n, v] : values) info.values.emplace_back(n, static_cast<int64_t>(v));
    TypeRegistry::AddEnum(typeid(E), std::move(info));
    return true;
}

}  // namespace qv

#define QV_REFLECT_CAT2(a, b) a##b
#define QV_REFLECT_CAT(a, b) QV_REFLECT_CAT2(a, b)
#define QV_REFLECT_REGISTRAR(call)                                                 \
    namespace {                                                                    \
    [[maybe_unused]] const bool QV_REFLECT_CAT(qvRegistered_, __COUNTER__) = call; \
    }

// In the type's .cpp, at namespace scope. The name in content files is the class name as written.
// Executables must link the libraries that hold registrations with qv_link_whole (cmake/Targets.cmake),
// or the linker drops them.
#define QV_REGISTER_COMPONENT(T) QV_REFLECT_REGISTRAR(::qv::RegisterComponent<T>(#T))
#define QV_REGISTER_ASSET(T) QV_REFLECT_REGISTRAR(::qv::RegisterAsset<T>(#T))
#define QV_REGISTER_STRUCT(T) QV_REFLECT_REGISTRAR(::qv::RegisterStruct<T>(#T))
#define QV_REGISTER_COMPONENT_AS(T, name) QV_REFLECT_REGISTRAR(::qv::RegisterComponent<T>(name))
#define QV_REGISTER_ASSET_AS(T, name) QV_REFLECT_REGISTRAR(::qv::RegisterAsset<T>(name))
// QV_REGISTER_ENUM(Shape, {"Cube", Shape::Cube}, {"Sphere", Shape::Sphere})
#define QV_REGISTER_ENUM(E, ...) QV_REFLECT_REGISTRAR((::qv::RegisterEnum<E>(#E, {__VA_ARGS__})))
