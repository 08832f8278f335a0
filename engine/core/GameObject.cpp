/*
 * Runs the life of a scene object: creation with its Transform, attaching components, activation
 * down the hierarchy, lookup and teardown. PropagateActivation carries a change of state through
 * components and then children, calling OnCreate the first time a component becomes active.
 * Destruction is queued by MarkForDestroy, while DestroyNow deactivates the tree and then frees
 * it, children before parents. Hooks can change the object while it is being walked, so the loops
 * use indices and test the flags again after a hook returns.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/HandlerScope.h"
#include "engine/core/Scene.h"

namespace qv {

GameObject::GameObject(std::string name, Scene* scene, bool active) : _scene(scene), _activeSelf(active) {
    SetName(std::move(name));
    auto t = std::unique_ptr<Transform>(new Transform());
    t->_gameObject = this;
    // Set by hand, so activation never calls OnCreate on the Transform; DestroyTree still calls
    // its OnDestroy.
    t->_created = true;
    _transform = t.get();
    _components.push_back(std::move(t));
    if (scene) scene->_roots.push_back(this);
}

GameObject::~GameObject() = default;

// Without a scene given, the active one is used, and if there is none, a new "Untitled" scene is
// created.
static Scene* sceneOrActive(Scene* scene) {
    if (scene) return scene;
    Engine& e = Engine::Instance();
    Scene* active = e.Scenes().GetActiveScene();
    return active ? active : e.Scenes().CreateScene("Untitled");
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    auto* go = new GameObject(std::move(name), sceneOrActive(scene), true);
    go->PropagateActivation(true);
    return go;
}

// Skips the activation, so components added now get OnCreate only once the object becomes active,
// which leaves time to configure them first.
GameObject* GameObject::CreateInactive(std::string name, Scene* scene) {
    return new GameObject(std::move(name), sceneOrActive(scene), false);
}

// Only the root's _scene counts; a child's own _scene is not consulted.
Scene* GameObject::GetScene() const {
    const Transform* t = _transform;
    while (t->Parent()) t = t->Parent();
    return t->gameObject()->_scene;
}

bool GameObject::DontDestroyOnLoad() const {
    return GetScene() == Engine::Instance().Scenes().DontDestroyScene();
}

void GameObject::MarkDontDestroyOnLoad() {
    if (_transform->Parent()) _transform->Root()->gameObject()->MarkDontDestroyOnLoad();
    Scene* target = Engine::Instance().Scenes().DontDestroyScene();
    if (_scene == target) return;
    if (_scene) std::erase(_scene->_roots, this);
    _scene = target;
    target->_roots.push_back(this);
}

void GameObject::Attach(std::unique_ptr<Component> c, uint32_t hooks) {
    HandlerScope handlers;
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_hooks = hooks;
    _components.push_back(std::move(c));
    // On an inactive object OnCreate waits for PropagateActivation.
    if (_activeInHierarchy) {
        raw->_created = true;
        raw->OnCreate();
        // Tested again because OnCreate may have disabled the component, deactivated the object or
        // asked for destruction.
        if (raw->_enabled && _activeInHierarchy && !raw->_destroyPending) raw->DoEnable();
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, uint32_t hooks) {
    Component* raw = component.get();
    Attach(std::move(component), hooks);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const Transform* parent = _transform->Parent();
    const bool parentActive = !parent || parent->gameObject()->ActiveInHierarchy();
    // Under an inactive parent only _activeSelf changes; the parent's own activation reads it
    // later. During teardown the change goes no further, so a hook cannot revive the object.
    if (parentActive && !_destroying) PropagateActivation(active);
}

void GameObject::PropagateActivation(bool active) {
    if (_activeInHierarchy == active) return;
    HandlerScope handlers;  // hooks may ask for loads and destruction; the walk goes on over this object
    // Set before any hook runs, so a hook sees the new state, and its SetActive(false) takes
    // effect at once and ends the loop below.
    _activeInHierarchy = active;
    if (active) {
        for (size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
            Component* c = _components[i].get();
            if (c->_destroyPending) continue;
            if (!c->_created) {
                c->_created = true;
                c->OnCreate();
            }
            if (c->_enabled && _activeInHierarchy && !c->_destroyPending) c->DoEnable();
        }
    } else {
        if (_routineCount > 0) Engine::Instance().Routines().StopAllOnObject(Id());
        for (size_t i = 0; i < _components.size(); ++i) _components[i]->DoDisable();
    }
    // Children follow unless they are inactive themselves. They are walked over a snapshot, since
    // handlers may re-parent; the snapshots of nested calls share one stack, so that showing and hiding
    // objects with children allocates nothing once the stack has grown.
    thread_local std::vector<Transform*> snapshots;
    // Nested calls push above this range and may reallocate the vector, hence indices. With 3
    // children the outer call holds 0 to 3; a child with 2 of its own uses 3 to 5, and Pop trims
    // back to 3.
    const size_t start = snapshots.size();
    snapshots.insert(snapshots.end(), _transform->Children().begin(), _transform->Children().end());
    const size_t end = snapshots.size();
    struct Pop {
        size_t to;
        ~Pop() { snapshots.resize(to); }
    } pop{start};
    for (size_t i = start; i < end; ++i) {
        Transform* child = snapshots[i];
        GameObject* go = child->gameObject();
        // A child that a handler moved to another parent is no longer this object's to switch.
        if (child->Parent() != _transform || !go->_activeSelf) continue;
        // An earlier child's hook may have deactivated this object; the remaining children then
        // get false instead of becoming active under an inactive parent.
        go->PropagateActivation(active && _activeInHierarchy);
    }
}

void GameObject::MarkForDestroy() {
    // Repeated requests are ignored, so the object is queued once.
    if (_destroyPending) return;
    _destroyPending = true;
    Engine::Instance().QueueDestroy(this);
}

void GameObject::DestroyNow() {
    _destroying = true;
    // Runs over the whole tree before DestroyTree, so active objects are deactivated together
    // before the first OnDestroy.
    PropagateActivation(false);
    DestroyTree();
}

void GameObject::DestroyTree() {
    HandlerScope handlers;
    _destroying = true;
    _activeInHierarchy = false;
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->DoDisable();
    if (_routineCount > 0) Engine::Instance().Routines().StopAllOnObject(Id());
    // Each child detaches itself at the end of its own DestroyTree, which shrinks this list and
    // lets the loop end.
    while (!_transform->Children().empty()) {
        _transform->Children().back()->gameObject()->DestroyTree();
    }
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_created) {
            // Cleared before the call, so removing the component from inside its own hook cannot
            // run OnDestroy twice.
            c->_created = false;
            c->OnDestroy();
        }
    }
    _transform->DetachFromParent();
    _transform->_parent = nullptr;
    // Frees the components too. No member may be touched afterwards, here or in DestroyNow; the
    // handler scope is a local and outlives the object.
    delete this;
}

void GameObject::RemoveComponent(Component* c) {
    HandlerScope handlers;
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it == _components.end()) return;
    c->DoDisable();
    if (c->_created) {
        c->_created = false;
        c->OnDestroy();
    }
    // Comes after OnDestroy, so routines started by that hook are stopped as well before the
    // component is freed.
    Engine::Instance().Routines().StopAllOf(*c);
    // OnDestroy may have added components: find it again before erasing.
    it = std::find_if(_components.begin(), _components.end(),
                      [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    _components.erase(it);
}

GameObject* GameObject::Find(std::string_view path) {
    if (path.starts_with('/')) path.remove_prefix(1);  // "/Canvas/Buttons": the path starts at a root anyway
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    // "Canvas/Buttons" has its slash at 6: the root name is "Canvas" and "Buttons" is searched
    // below it. Without a slash, this is the whole path.
    const std::string_view rootName = path.substr(0, slash);
    std::vector<Scene*> scenes;
    for (const auto& s : Engine::Instance().Scenes().LoadedScenes()) scenes.push_back(s.get());
    // Added last, so a match in a loaded scene wins over one here.
    scenes.push_back(Engine::Instance().Scenes().DontDestroyScene());
    for (Scene* scene : scenes) {
        for (GameObject* root : scene->RootObjects()) {
            if (slash == std::string_view::npos) {
                // A bare name matches at any depth: the root first, then its descendants, before
                // the next root is tried.
                if (root->Name() == path && root->ActiveInHierarchy()) return root;
                std::vector<Transform*> all;
                root->GetComponentsInChildren<Transform>(all);
                for (Transform* t : all)
                    if (t->gameObject()->Name() == path) return t->gameObject();
            } else if (root->Name() == rootName) {
                // An inactive match does not end the search; another root of the same name may
                // still hold an active one.
                if (Transform* t = root->transform()->Find(path.substr(slash + 1)))
                    if (t->gameObject()->ActiveInHierarchy()) return t->gameObject();
            }
        }
    }
    return nullptr;
}

}  // namespace qv
