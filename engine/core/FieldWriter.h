#pragma once
// Internal to the content loader: field values decoded once, written into each fresh object.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace qv {

class AssetCache;
class Component;
class GameObject;

// Where decoded values go: the objects and components of the instance being built, by their index in
// the decoded tree (none for an asset file), the cache that assets and prefabs come from, and the file
// and object that an error names.
struct WriteContext {
    std::span<GameObject* const> objects;
    std::span<Component* const> components;
    AssetCache& cache;
    const std::string& file;
    const std::string& object;

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;
};

// Sets a field (of the type the value was decoded for) to the decoded value. What can only be judged on
// real objects (a reference through an interface, a prefab that names itself) is judged here.
using FieldWriter = std::function<void(void* field, const WriteContext& ctx)>;

struct FieldWrite {
    const FieldInfo* field;
    FieldWriter write;
};

// object points to a type.
void WriteFields(const TypeInfo& type, void* object, const std::vector<FieldWrite>& fields,
                 const WriteContext& ctx);

}  // namespace qv
