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

// Every type that content files may name. Each module fills it from one registration function
// (RegisterCoreTypes, RegisterUiTypes, ..., RegisterGameplayTypes) that the game's set-up and the test and
// benchmark mains call before any content loads; lookups are read-only afterwards, so loader threads may
// use them. Registering a type again under the same name changes nothing.
class TypeRegistry {
  public:
    // Names the type (empty: its default name) and files it under the category. Throws std::logic_error
    // when the name is taken by another type or the type is registered under another name.
    static void Add(TypeInfo& info, std::string_view name, TypeCategory category);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    static std::vector<const TypeInfo*> All();

    // An enum's value names (an empty name: its default name); the same checks as Add.
    static void AddEnum(const std::type_info& type, EnumInfo info);
    static const EnumInfo* FindEnum(const std::type_info& type);
    // A readable name for a C++ type: its registered name, else the demangled name without namespaces.
    static std::string NameOf(const std::type_info& type);
    // The content name a type gets by default: its C++ name without namespaces ("qv::Camera" -> "Camera").
    static std::string DefaultNameOf(const std::type_info& type);
};

// Declares the configured fields and bindable methods of T inside T's static Reflect function:
//     void UIButton::Reflect(qv::TypeBuilder<UIButton>& b) {
//         b.Base<UISelectable>();
//         b.Field("_onClick", &UIButton::_onClick);
//         b.Method<&UIButton::Click>("Click");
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
        FieldOptions& ReadOnly() {
            _f.readOnly = true;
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

    // A method that designer-bound events may call: a member of T or of a base taking nothing or one int,
    // float, bool, std::string, or pointer to an object, component or asset. It must not be overloaded.
    // Subclasses that name T as their Base find it too.
    template <auto M>
    TypeBuilder& Method(std::string name) {
        _info.methods.push_back(detail::MakeMethodInfo<T, M>(std::move(name)));
        return *this;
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
    for (MethodInfo& m : info.methods) m.typeName = TypeRegistry::DefaultNameOf(typeid(T));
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

// Registration, called from a module's registration function. The content name is the class name
// without namespaces unless one is given (templates such as Saveable<int> need one).
template <class T>
void RegisterComponent(std::string_view name = {}) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = detail::MutableTypeOf<T>();
    if constexpr (!std::is_abstract_v<T>) {
        info.createComponent = []() -> Component* { return new T(); };
        info.hooks = HookMaskOf<T>();
    }
    TypeRegistry::Add(info, name, TypeCategory::Component);
}

template <class T>
void RegisterAsset(std::string_view name = {}) {
    static_assert(std::is_base_of_v<DefinitionAsset, T>);
    TypeInfo& info = detail::MutableTypeOf<T>();
    if constexpr (!std::is_abstract_v<T>) info.createAsset = []() -> DefinitionAsset* { return new T(); };
    TypeRegistry::Add(info, name, TypeCategory::Asset);
}

template <class T>
void RegisterStruct(std::string_view name = {}) {
    TypeRegistry::Add(detail::MutableTypeOf<T>(), name, TypeCategory::Struct);
}

// RegisterEnum<Shape>({{"Cube", Shape::Cube}, {"Sphere", Shape::Sphere}}): the names content files use.
template <class E>
void RegisterEnum(std::initializer_list<std::pair<const char*, E>> values, std::string_view name = {}) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info;
    info.name = name;
    for (const auto& [n, v] : values) info.values.emplace_back(n, static_cast<int64_t>(v));
    TypeRegistry::AddEnum(typeid(E), std::move(info));
}

}  // namespace qv
