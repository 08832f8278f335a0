#include "engine/core/ObjectTreeBuilder.h"

#include "engine/core/AssetCache.h"
#include "engine/core/GameObject.h"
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

}  // namespace

ObjectTreeBuilder::ObjectTreeBuilder(std::string file, AssetCache& cache, bool dryRun)
    : _file(std::move(file)), _cache(cache), _dryRun(dryRun) {}

ObjectTreeBuilder::~ObjectTreeBuilder() = default;

DecodeContext ObjectTreeBuilder::Context(const std::string& label) const {
    return DecodeContext{_file, label, _dryRun, &_ids, &_cache, _dryRun ? &_checkedAssets : nullptr};
}

void ObjectTreeBuilder::AddRoot(const Json& desc, Scene* scene, bool allowSurvive) {
    _roots.push_back(RootNode{nullptr, true, false, {}});
    try {
        RootNode& root = _roots.back();
        bool active = true, survive = false;
        std::vector<const TypeInfo*> types;
        Walk(desc, nullptr, scene, "", true, allowSurvive, active, survive, types);
        root.active = active;
        root.survive = survive;
        root.types = std::move(types);
    } catch (...) {
        DestroyBuilt();
        throw;
    }
}

GameObject* ObjectTreeBuilder::Walk(const Json& desc, Transform* parent, Scene* scene,
                                    const std::string& parentPath, bool isRoot, bool allowSurvive,
                                    bool& active, bool& survive, std::vector<const TypeInfo*>& types) {
    const std::string where =
        parentPath.empty() ? std::string("root object") : "a child of '" + parentPath + "'";
    if (!desc.is_object()) throw ContentError(_file, where, "", "an object must be a JSON object");
    std::string name = desc.contains("prefab") ? std::string() : std::string("GameObject");
    if (desc.contains("name")) {
        if (!desc["name"].is_string())
            throw ContentError(_file, where, "name", "expects a string, got " + JsonTypeName(desc["name"]));
        name = desc["name"].get<std::string>();
    }
    if (desc.contains("prefab") && name.empty())
        name = desc["prefab"].is_string() ? desc["prefab"].get<std::string>() : "";
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string label = "object '" + path + "'";
    if (desc.contains("id") && desc["id"].is_string())
        label += " (id '" + desc["id"].get<std::string>() + "')";
    const DecodeContext ctx = Context(label);

    for (const auto& [key, value] : desc.items())
        if (!OneOf(key, kObjectKeys)) ctx.Fail(key, "unknown key of an object");
    if (desc.contains("dontDestroyOnLoad")) {
        DecodeValue(FieldTypeOf<bool>(), &survive, desc["dontDestroyOnLoad"], ctx, "dontDestroyOnLoad");
        if (survive && !(isRoot && allowSurvive))
            ctx.Fail("dontDestroyOnLoad", "only root objects of a scene can survive scene loads");
    }
    if (desc.contains("active")) DecodeValue(FieldTypeOf<bool>(), &active, desc["active"], ctx, "active");

    if (desc.contains("prefab")) {
        const bool given = desc.contains("active");
        bool prefabActive = active;
        GameObject* go = WalkPrefabInstance(desc, parent, scene, path, label, isRoot, prefabActive, types);
        if (!given) active = prefabActive;
        if (go && !isRoot) go->SetActive(active);
        return go;
    }

    GameObject* go = nullptr;
    if (!_dryRun) {
        go = GameObject::CreateInactive(name, scene);
        if (isRoot) _roots.back().object = go;
        if (parent) go->transform()->SetParent(parent, false);
    }
    if (desc.contains("transform")) ApplyTransform(desc["transform"], go, label);
    if (desc.contains("components")) AddComponents(desc["components"], go, label, types, false);
    RegisterId(desc, go, label, types);
    WalkChildren(desc, go, scene, path, label);
    if (go && !isRoot) go->SetActive(active);
    return go;
}

GameObject* ObjectTreeBuilder::WalkPrefabInstance(const Json& desc, Transform* parent, Scene* scene,
                                                  const std::string& path, const std::string& label,
                                                  bool isRoot, bool& active,
                                                  std::vector<const TypeInfo*>& types) {
    const DecodeContext ctx = Context(label);
    const Json& ref = desc["prefab"];
    if (!ref.is_string()) ctx.Fail("prefab", "expects a prefab path, got " + JsonTypeName(ref));
    const std::string key = AssetCache::PrefabKey(ref.get<std::string>());
    const std::string file = AssetCache::PrefabFile(key);
    if (!ContentFileExists(file)) ctx.Fail("prefab", "prefab '" + key + "' not found (no " + file + ")");
    std::shared_ptr<const PrefabDocument> doc = _cache.PrefabDoc(key);
    types = doc->rootTypes;

    GameObject* go = nullptr;
    if (!_dryRun) {
        go = BuildPrefabTree(*doc, _cache, scene, active);
        if (isRoot) _roots.back().object = go;
        if (parent) go->transform()->SetParent(parent, false);
        if (desc.contains("name")) go->SetName(desc["name"].get<std::string>());
    }
    if (desc.contains("transform")) ApplyTransform(desc["transform"], go, label);
    if (desc.contains("components")) AddComponents(desc["components"], go, label, types, true);
    RegisterId(desc, go, label, types);
    WalkChildren(desc, go, scene, path, label);
    return go;
}

void ObjectTreeBuilder::WalkChildren(const Json& desc, GameObject* go, Scene* scene, const std::string& path,
                                     const std::string& label) {
    if (!desc.contains("children")) return;
    const Json& children = desc["children"];
    if (!children.is_array())
        Context(label).Fail("children", "expects a list of objects, got " + JsonTypeName(children));
    for (const Json& child : children) {
        bool childActive = true, childSurvive = false;
        std::vector<const TypeInfo*> childTypes;
        Walk(child, go ? go->transform() : nullptr, scene, path, false, false, childActive, childSurvive,
             childTypes);
    }
}

void ObjectTreeBuilder::AddComponents(const Json& list, GameObject* go, const std::string& label,
                                      std::vector<const TypeInfo*>& types, bool overridesRoot) {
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
        const std::string compLabel = label + ", component " + typeName;

        bool existing = false;
        for (const TypeInfo* t : types) existing = existing || (overridesRoot && t == info);
        Component* instance = nullptr;
        if (go && existing) {
            for (const auto& owned : go->Components()) {
                const Component& c = *owned;
                if (TypeRegistry::Find(typeid(c)) == info) instance = owned.get();
            }
        }
        if (!existing) {
            if (!info->createComponent)
                ctx.Fail(at + ".type", "component type '" + typeName + "' is abstract");
            types.push_back(info);
            if (go)
                instance = go->AddComponent(std::unique_ptr<Component>(info->createComponent()), info->hooks);
        }
        const DecodeContext cctx = Context(compLabel);
        if (c.contains("enabled")) {
            bool enabled = true;
            DecodeValue(FieldTypeOf<bool>(), &enabled, c["enabled"], cctx, "enabled");
            if (instance) instance->SetEnabled(enabled);
        }
        if (c.contains("id")) {
            const Json& id = c["id"];
            if (!id.is_string() || id.get<std::string>().empty())
                cctx.Fail("id", "expects a non-empty string id");
            if (_ids.count(id.get<std::string>()))
                cctx.Fail("id", "duplicate id '" + id.get<std::string>() + "'");
            _ids[id.get<std::string>()] = IdTarget{go, instance, info, {}, compLabel};
        }
        _components.push_back(ComponentNode{&c, info, instance, compLabel});
    }
}

void ObjectTreeBuilder::ApplyTransform(const Json& t, GameObject* go, const std::string& label) {
    const DecodeContext ctx = Context(label);
    if (!t.is_object()) ctx.Fail("transform", "expects {position, rotation, scale}, got " + JsonTypeName(t));
    for (const auto& [key, value] : t.items()) {
        const std::string path = "transform." + key;
        if (key == "position" || key == "scale") {
            Vec3 v{0.f};
            DecodeValue(FieldTypeOf<Vec3>(), &v, value, ctx, path);
            if (!go) continue;
            if (key == "position") {
                go->transform()->SetLocalPosition(v);
            } else {
                go->transform()->SetLocalScale(v);
            }
        } else if (key == "rotation") {
            Quat q{1, 0, 0, 0};
            DecodeValue(FieldTypeOf<Quat>(), &q, value, ctx, path);
            if (go) go->transform()->SetLocalRotation(q);
        } else {
            ctx.Fail(path, "unknown key of a transform (position, rotation, scale)");
        }
    }
}

void ObjectTreeBuilder::RegisterId(const Json& desc, GameObject* go, const std::string& label,
                                   const std::vector<const TypeInfo*>& types) {
    if (!desc.contains("id")) return;
    const Json& id = desc["id"];
    const DecodeContext ctx = Context(label);
    if (!id.is_string() || id.get<std::string>().empty()) ctx.Fail("id", "expects a non-empty string id");
    if (_ids.count(id.get<std::string>())) ctx.Fail("id", "duplicate id '" + id.get<std::string>() + "'");
    _ids[id.get<std::string>()] = IdTarget{go, nullptr, nullptr, types, label};
}

void ObjectTreeBuilder::Finish() {
    try {
        for (const ComponentNode& node : _components) {
            void* object = node.instance ? node.type->fromObject(node.instance) : nullptr;
            DecodeFields(*node.type, object, *node.desc, Context(node.label), kComponentKeys);
        }
    } catch (...) {
        DestroyBuilt();
        throw;
    }
}

void ObjectTreeBuilder::ActivateRoots() {
    for (const RootNode& r : _roots)
        if (r.object && r.survive) r.object->MarkDontDestroyOnLoad();
    for (const RootNode& r : _roots)
        if (r.object && r.active) r.object->SetActive(true);
}

const std::vector<const TypeInfo*>& ObjectTreeBuilder::FirstRootTypes() const {
    return _roots.front().types;
}

GameObject* ObjectTreeBuilder::FirstRoot() const {
    return _roots.front().object;
}

bool ObjectTreeBuilder::FirstRootActive() const {
    return _roots.front().active;
}

void ObjectTreeBuilder::DestroyBuilt() {
    for (RootNode& r : _roots) {
        if (r.object) Object::DestroyImmediate(r.object);
        r.object = nullptr;
    }
}

GameObject* BuildPrefabTree(const PrefabDocument& doc, AssetCache& cache, Scene* scene, bool& active) {
    ObjectTreeBuilder builder(doc.file, cache, false);
    builder.AddRoot(doc.root, scene, false);
    builder.Finish();
    active = builder.FirstRootActive();
    return builder.FirstRoot();
}

}  // namespace qv
