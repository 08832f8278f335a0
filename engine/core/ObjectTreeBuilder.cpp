/*
 * Flattens the JSON of one file into the object and component lists of an ObjectTemplate. AddRoot
 * starts Walk, which appends a node, then its components, its id and its children in that order;
 * objects that name a prefab take the same steps through WalkPrefabInstance after fetching the
 * prefab's template. Component fields are not read on the way: their JSON is remembered by
 * pointer, and Finish decodes it once _ids is complete. All roots must therefore be added before
 * Finish, which gives the tree away.
 */
#include "engine/core/ObjectTreeBuilder.h"

#include "engine/core/AssetCache.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentFile.h"
#include "engine/core/TypeRegistry.h"

namespace qv {
namespace {

bool OneOf(const std::string& key, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys)
        if (key == k) return true;
    return false;
}

const std::initializer_list<std::string_view> kObjectKeys = {
    "id", "name", "active", "transform", "components", "children", "dontDestroyOnLoad", "prefab"};
const std::initializer_list<std::string_view> kComponentKeys = {"type", "id", "enabled"};

// Content nests a handful of levels; the walk recurses once per level, so a file nested thousands deep
// would run out of stack instead of failing with a content error.
constexpr int kMaxObjectDepth = 64;

// Counts one level for as long as a Walk call runs; the destructor takes it back on every exit,
// exceptions included. Prefix ++ yields the caller's counter itself, so the member refers to that
// counter and not to a copy.
struct DepthGuard {
    explicit DepthGuard(int& depth) : depth(++depth) {}
    ~DepthGuard() { --depth; }
    int& depth;
};

}  // namespace

ObjectTreeBuilder::ObjectTreeBuilder(std::string file, AssetCache& cache)
    : _tree(std::make_shared<ObjectTemplate>()), _cache(cache) {
    _tree->file = std::move(file);
}

ObjectTreeBuilder::~ObjectTreeBuilder() = default;

// The context points at the builder's own id map, cache and checks, so it must not outlive the
// builder.
DecodeContext ObjectTreeBuilder::Context(const std::string& label) {
    return DecodeContext{_tree->file, label, &_ids, &_cache, &_checks};
}

void ObjectTreeBuilder::AddRoot(const Json& desc, bool allowSurvive) {
    // The size before the walk is the index the root is about to get: the first root is 0, and if
    // its tree holds three objects the second root is 3.
    _tree->roots.push_back(_tree->objects.size());
    Walk(desc, ObjectTemplate::kNoParent, "", true, allowSurvive);
}

void ObjectTreeBuilder::Walk(const Json& desc, size_t parent, const std::string& parentPath, bool isRoot,
                             bool allowSurvive) {
    // Until the name has been read, errors can place the object only by its parent.
    const std::string where =
        parentPath.empty() ? std::string("root object") : "a child of '" + parentPath + "'";
    const DepthGuard nested(_depth);
    // The guard has already counted this object, so a root is at depth 1, depth 64 still passes
    // and depth 65 throws.
    if (_depth > kMaxObjectDepth)
        throw ContentError(_tree->file, where, "children",
                           "objects are nested more than " + std::to_string(kMaxObjectDepth) + " levels deep");
    if (!desc.is_object()) throw ContentError(_tree->file, where, "", "an object must be a JSON object");
    std::string name = desc.contains("prefab") ? std::string() : std::string("GameObject");
    if (desc.contains("name")) {
        if (!desc["name"].is_string())
            throw ContentError(_tree->file, where, "name",
                               "expects a string, got " + JsonTypeName(desc["name"]));
        name = desc["name"].get<std::string>();
    }
    // An instance with a missing or empty name goes by its prefab reference. A reference that is
    // not a string leaves the name empty here and is rejected in WalkPrefabInstance.
    if (desc.contains("prefab") && name.empty())
        name = desc["prefab"].is_string() ? desc["prefab"].get<std::string>() : "";
    // A child "Arm" of the root "Player" gets the path "Player/Arm", which its own children extend
    // in turn.
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string label = "object '" + path + "'";
    // An id of the wrong type is left out of the label here; RegisterId reports it later.
    if (desc.contains("id") && desc["id"].is_string())
        label += " (id '" + desc["id"].get<std::string>() + "')";
    const DecodeContext ctx = Context(label);

    for (const auto& [key, value] : desc.items())
        if (!OneOf(key, kObjectKeys)) ctx.Fail(key, "unknown key of an object");
    ObjectNode node;
    node.name = name;
    node.parent = parent;
    if (desc.contains("dontDestroyOnLoad")) {
        node.survive = DecodePlain<bool>(desc["dontDestroyOnLoad"], ctx, "dontDestroyOnLoad");
        // An explicit false is accepted on every object; only true is limited to roots.
        if (node.survive && !(isRoot && allowSurvive))
            ctx.Fail("dontDestroyOnLoad", "only root objects of a scene can survive scene loads");
    }
    if (desc.contains("active")) node.active = DecodePlain<bool>(desc["active"], ctx, "active");
    // The object's components start here and are all added before its children are walked, so
    // firstComponent and componentCount describe one unbroken range.
    node.firstComponent = _tree->components.size();
    const size_t index = _tree->objects.size();
    // From here on the node is reached by index, because objects appended later can reallocate the
    // list. Appending it before the children also gives a parent a lower index than its children.
    _tree->objects.push_back(std::move(node));

    if (desc.contains("prefab")) return WalkPrefabInstance(desc, index, path, label, desc.contains("active"));
    if (desc.contains("transform")) ApplyTransform(desc["transform"], index, label);
    if (desc.contains("components")) AddComponents(desc["components"], index, label, false);
    // This follows AddComponents because the id's target takes the declared types that
    // AddComponents fills in.
    RegisterId(desc, index, label);
    WalkChildren(desc, index, path, label);
}

void ObjectTreeBuilder::WalkPrefabInstance(const Json& desc, size_t index, const std::string& path,
                                           const std::string& label, bool activeGiven) {
    const DecodeContext ctx = Context(label);
    const Json& ref = desc["prefab"];
    if (!ref.is_string()) ctx.Fail("prefab", "expects a prefab path, got " + JsonTypeName(ref));
    const std::string key = AssetCache::PrefabKey(ref.get<std::string>());
    const std::string file = AssetCache::PrefabFile(key);
    // Testing for the file before asking the cache lets the error name this object and the file
    // that was expected.
    if (!ContentFile::Exists(file)) ctx.Fail("prefab", "prefab '" + key + "' not found (no " + file + ")");
    std::shared_ptr<const ObjectTemplate> prefab = _cache.PrefabTemplate(key);

    // This reference holds only until WalkChildren appends more objects.
    ObjectNode& node = _tree->objects[index];
    node.renamed = desc.contains("name");
    // Starting from the template root's types is what lets AddComponents tell an override from an
    // added component.
    node.types = prefab->FirstRoot().types;
    // Without an "active" key the instance follows the template's root. This reads prefab, so it
    // has to come before the move below.
    if (!activeGiven) node.active = prefab->FirstRoot().active;
    node.prefab = std::move(prefab);
    if (desc.contains("transform")) ApplyTransform(desc["transform"], index, label);
    if (desc.contains("components")) AddComponents(desc["components"], index, label, true);
    RegisterId(desc, index, label);
    WalkChildren(desc, index, path, label);
}

void ObjectTreeBuilder::WalkChildren(const Json& desc, size_t index, const std::string& path,
                                     const std::string& label) {
    if (!desc.contains("children")) return;
    const Json& children = desc["children"];
    if (!children.is_array())
        Context(label).Fail("children", "expects a list of objects, got " + JsonTypeName(children));
    for (const Json& child : children) Walk(child, index, path, false, false);
}

// Appends one ComponentNode per entry to the object at index and registers the entry's id.
// overridesRoot is true for prefab instances, where an entry may change a component that the
// template already has.
void ObjectTreeBuilder::AddComponents(const Json& list, size_t index, const std::string& label,
                                      bool overridesRoot) {
    const DecodeContext ctx = Context(label);
    if (!list.is_array()) ctx.Fail("components", "expects a list of components, got " + JsonTypeName(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        const std::string at = "components[" + std::to_string(i) + "]";
        if (!c.is_object()) ctx.Fail(at, "a component must be a JSON object");
        if (!c.contains("type") || !c["type"].is_string())
            ctx.Fail(at + ".type", "a component needs a \"type\" name");
        const std::string typeName = c["type"].get<std::string>();
        if (typeName == "Transform")
            ctx.Fail(at + ".type", "the transform is set with \"transform\", not as a component");
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info || info->category != TypeCategory::Component)
            ctx.Fail(at + ".type", "unknown component type '" + typeName + "'");

        ObjectTemplate::ComponentNode component;
        component.type = info;
        component.label = label + ", component " + typeName;
        std::vector<const TypeInfo*>& types = _tree->objects[index].types;
        // The match is on the exact type: if the template's root has a type, listing that type
        // overrides it, while listing a subclass adds a component. On a plain object overridesRoot
        // is false, so a repeated type adds another component.
        for (const TypeInfo* t : types)
            component.overrides = component.overrides || (overridesRoot && t == info);
        if (!component.overrides) {
            // Only an added component has to be created, so an override needs no factory.
            if (!info->createComponent)
                ctx.Fail(at + ".type", "component type '" + typeName + "' is abstract");
            types.push_back(info);
        }
        const DecodeContext cctx = Context(component.label);
        if (c.contains("enabled")) component.enabled = DecodePlain<bool>(c["enabled"], cctx, "enabled");
        if (c.contains("id")) {
            const Json& id = c["id"];
            if (!id.is_string() || id.get<std::string>().empty())
                cctx.Fail("id", "expects a non-empty string id");
            if (_ids.count(id.get<std::string>()))
                cctx.Fail("id", "duplicate id '" + id.get<std::string>() + "'");
            // The list's size is the index this component gets, so the target must be made before
            // the push_back below.
            _ids[id.get<std::string>()] =
                IdTarget{index, _tree->components.size(), info, {}, component.label};
        }
        _tree->components.push_back(std::move(component));
        // Pushed together with the component, since Finish pairs the two lists by position.
        _componentDescs.push_back(&c);
        ++_tree->objects[index].componentCount;
    }
}

// Parts that are not listed stay empty optionals, which keeps "not given" distinct from a zero
// position or a unit scale.
void ObjectTreeBuilder::ApplyTransform(const Json& t, size_t index, const std::string& label) {
    const DecodeContext ctx = Context(label);
    if (!t.is_object()) ctx.Fail("transform", "expects {position, rotation, scale}, got " + JsonTypeName(t));
    ObjectNode& node = _tree->objects[index];
    for (const auto& [key, value] : t.items()) {
        const std::string path = "transform." + key;
        if (key == "position") {
            node.position = DecodePlain<Vec3>(value, ctx, path);
        } else if (key == "scale") {
            node.scale = DecodePlain<Vec3>(value, ctx, path);
        } else if (key == "rotation") {
            node.rotation = DecodePlain<Quat>(value, ctx, path);
        } else {
            ctx.Fail(path, "unknown key of a transform (position, rotation, scale)");
        }
    }
}

// Objects and components share one id map, so an object may not reuse a component's id either.
// kNone and the null type mark the target as an object.
void ObjectTreeBuilder::RegisterId(const Json& desc, size_t index, const std::string& label) {
    if (!desc.contains("id")) return;
    const Json& id = desc["id"];
    const DecodeContext ctx = Context(label);
    if (!id.is_string() || id.get<std::string>().empty()) ctx.Fail("id", "expects a non-empty string id");
    if (_ids.count(id.get<std::string>())) ctx.Fail("id", "duplicate id '" + id.get<std::string>() + "'");
    _ids[id.get<std::string>()] =
        IdTarget{index, IdTarget::kNone, nullptr, _tree->objects[index].types, label};
}

std::shared_ptr<const ObjectTemplate> ObjectTreeBuilder::Finish() {
    for (size_t i = 0; i < _tree->components.size(); ++i) {
        ObjectTemplate::ComponentNode& c = _tree->components[i];
        // kComponentKeys lists the keys that belong to the component entry itself and were handled
        // in AddComponents.
        c.fields = DecodeFields(*c.type, *_componentDescs[i], Context(c.label), kComponentKeys);
    }
    // The builder gives up its own handle, so it cannot change the tree afterwards and must not be
    // used again.
    return std::move(_tree);
}

}  // namespace qv
