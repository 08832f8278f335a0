#pragma once
// Internal to the content loader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FieldWriter.h"
#include "engine/core/MathUtil.h"

namespace qv {

// The object trees of one scene or prefab file, decoded and checked once: building an instance from it
// reads no JSON. Objects are listed depth first, so a parent comes before its children, and the
// components of one object sit together.
struct ObjectTemplate {
    static constexpr size_t kNoParent = SIZE_MAX;

    struct ObjectNode {
        std::string name;
        bool renamed = false;  // a prefab instance given a name of its own
        size_t parent = kNoParent;
        bool active = true;
        bool survive = false;  // roots of scenes only
        std::optional<Vec3> position;
        std::optional<Quat> rotation;
        std::optional<Vec3> scale;
        // An instance of this prefab: its tree is built first, then this node's changes go on top.
        std::shared_ptr<const ObjectTemplate> prefab;
        // Declared component types (of a prefab instance: its template root's, then the added ones).
        std::vector<const TypeInfo*> types;
        size_t firstComponent = 0;
        size_t componentCount = 0;
    };

    struct ComponentNode {
        const TypeInfo* type = nullptr;
        // A component that the prefab's root already has: the listed fields override the template's.
        bool overrides = false;
        std::optional<bool> enabled;
        std::string label;  // what errors name
        std::vector<FieldWrite> fields;
    };

    std::string file;
    std::vector<ObjectNode> objects;
    std::vector<ComponentNode> components;
    std::vector<size_t> roots;

    const ObjectNode& FirstRoot() const { return objects[roots.front()]; }
};

}  // namespace qv
