#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/FieldType.h"
#include "engine/core/MethodInfo.h"

namespace qv {

class Component;
class DefinitionAsset;
class Object;

enum class TypeCategory : uint8_t { Struct, Component, Asset };

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    // From a pointer to the declaring type (as void*) to the field.
    std::function<void*(void*)> access;
    // A file that leaves a required field out fails to load.
    bool required = false;
    // A number the code works out and keeps (a database position, say): read from the file at the first
    // load like any field, shown by tools but never edited or written by them, and kept when the file is
    // read again.
    bool readOnly = false;
};

// The configured fields and bindable methods of one class, its base and how to make one. Built once per type
// from its static Reflect function; registered types can also be found by name.
struct TypeInfo {
    std::string name;  // empty until registered
    const std::type_info* cppType = &typeid(void);
    TypeCategory category = TypeCategory::Struct;
    bool registered = false;
    const TypeInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr;  // this type's pointer to the base's pointer
    std::vector<FieldInfo> fields;     // own fields only, in declaration order
    std::vector<MethodInfo> methods;   // own bindable methods
    // Components and assets: a new default instance; null for abstract types.
    Component* (*createComponent)() = nullptr;
    uint32_t hooks = 0;
    DefinitionAsset* (*createAsset)() = nullptr;
    // Components and assets: the object as a pointer to this type, or null when it is not one.
    void* (*fromObject)(Object*) = nullptr;

    // A field of this type or of a base, with the address of that field inside object (a pointer to
    // this type). Null when there is no such field.
    const FieldInfo* FindField(std::string_view fieldName) const;
    void* FieldAddress(const FieldInfo& field, void* object) const;
    // A bindable method of this type or of a base; null when there is none.
    const MethodInfo* FindMethod(std::string_view methodName) const;
    // Whether this type is, or derives through registered bases from, the given C++ type.
    bool IsA(const std::type_info& type) const;
    // Every field, bases first.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
    // Display name for messages: the registered name, else the C++ name.
    std::string DisplayName() const;
};

}  // namespace qv
