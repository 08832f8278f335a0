/*
 * Turns a decoded object tree into engine objects in two passes: objects with their components in
 * tree order, then field values once the indexes have their pointers. A node that refers to a
 * prefab is built by a nested instantiator, and the outer tree then places its root and applies
 * overrides. The two pointer vectors share indexes with the tree's lists and link the passes.
 * Roots stay inactive until ActivateRoots, which must follow a successful Build.
 */
#include "engine/core/TemplateInstantiator.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

TemplateInstantiator::TemplateInstantiator(const ObjectTemplate& tree, AssetCache& cache, Scene* scene)
    : _tree(tree), _cache(cache), _scene(scene) {}

void TemplateInstantiator::Build() {
    _objects.assign(_tree.objects.size(), nullptr);
    _components.assign(_tree.components.size(), nullptr);
    try {
        // Parents must come before their children in the tree, since BuildObject reads
        // _objects[node.parent].
        for (size_t i = 0; i < _tree.objects.size(); ++i) {
            _objects[i] = BuildObject(_tree.objects[i]);
            AddComponents(_tree.objects[i], _objects[i]);
        }
        WriteFields();
    } catch (...) {
        DestroyBuilt();
        throw;
    }
}

GameObject* TemplateInstantiator::BuildObject(const ObjectTemplate::ObjectNode& node) {
    GameObject* go = nullptr;
    if (node.prefab) {
        TemplateInstantiator instance(*node.prefab, _cache, _scene);
        instance.Build();
        go = instance.FirstRoot();
        if (node.renamed) go->SetName(node.name);
    } else {
        go = GameObject::CreateInactive(node.name, _scene);
    }
    const bool isRoot = node.parent == ObjectTemplate::kNoParent;
    // False keeps the local values, so a prefab's root retains its own placement wherever the node
    // gives none.
    if (!isRoot) go->transform()->SetParent(_objects[node.parent]->transform(), false);
    if (node.position) go->transform()->SetLocalPosition(*node.position);
    if (node.rotation) go->transform()->SetLocalRotation(*node.rotation);
    if (node.scale) go->transform()->SetLocalScale(*node.scale);
    // Under a root that is still inactive: nothing runs yet.
    if (!isRoot) go->SetActive(node.active);
    return go;
}

void TemplateInstantiator::AddComponents(const ObjectTemplate::ObjectNode& node, GameObject* go) {
    // The components of one object sit side by side in the shared list: firstComponent 3 and
    // componentCount 2 give indexes 3 and 4.
    for (size_t i = node.firstComponent; i < node.firstComponent + node.componentCount; ++i) {
        const ObjectTemplate::ComponentNode& c = _tree.components[i];
        Component* instance = nullptr;
        if (c.overrides) {
            // Compares the exact dynamic type, so a derived component does not match; with two of
            // the same type, the last one wins.
            for (const auto& owned : go->Components()) {
                const Component& existing = *owned;
                if (TypeRegistry::Find(typeid(existing)) == c.type) instance = owned.get();
            }
        } else {
            instance = go->AddComponent(std::unique_ptr<Component>(c.type->createComponent()), c.type->hooks);
        }
        if (c.enabled) instance->SetEnabled(*c.enabled);
        _components[i] = instance;
    }
}

void TemplateInstantiator::WriteFields() const {
    for (size_t i = 0; i < _tree.components.size(); ++i) {
        const ObjectTemplate::ComponentNode& c = _tree.components[i];
        if (c.fields.empty()) continue;
        const WriteContext ctx{_objects, _components, _cache, _tree.file, c.label};
        // Qualified because the member of the same name hides the free function.
        qv::WriteFields(*c.type, c.type->fromObject(_components[i]), c.fields, ctx);
    }
}

void TemplateInstantiator::ActivateRoots() const {
    for (size_t r : _tree.roots)
        if (_tree.objects[r].survive) _objects[r]->MarkDontDestroyOnLoad();
    // A second loop, so that code woken by one root finds the survivors among the later roots
    // already marked.
    for (size_t r : _tree.roots)
        if (_tree.objects[r].active) _objects[r]->SetActive(true);
}

void TemplateInstantiator::DestroyBuilt() {
    for (size_t r : _tree.roots) {
        if (_objects[r]) Object::DestroyImmediate(_objects[r]);
        _objects[r] = nullptr;
    }
}

}  // namespace qv
