#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace qv {

class Scene;

class GameObject final : public Object {
  public:
    // A new active object at the root of the active scene (or of the given scene).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    // A new object whose OnCreate/OnEnable wait until it is first activated.
    static GameObject* CreateInactive(std::string name = "GameObject", Scene* scene = nullptr);

    Transform* transform() const { return _transform; }
    Scene* GetScene() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool DestroyPending() const { return _destroyPending; }
    bool DontDestroyOnLoad() const;
    // Moves a root object into the scene that survives scene loads.
    void MarkDontDestroyOnLoad();

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), HookMaskOf<T>());
        return raw;
    }
    // For components created from content by type name.
    Component* AddComponent(std::unique_ptr<Component> component, uint32_t hooks);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyPending) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    std::string DescribeForLog() const override { return Name(); }

    // Searches the loaded scenes for an active object by name (at any depth), or by slash path from a root
    // ("Canvas/Buttons/StartGame", a leading "/" allowed).
    static GameObject* Find(std::string_view pathOrName);

  private:
    friend class Transform;
    friend class Component;
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class RoutineScheduler;
    GameObject(std::string name, Scene* scene, bool active);
    ~GameObject() override;

    void Attach(std::unique_ptr<Component> c, uint32_t hooks);
    void MarkForDestroy() override;
    void DestroyNow() override;
    void DestroyTree();
    void PropagateActivation(bool active);
    void RemoveComponent(Component* c);

    Transform* _transform = nullptr;
    Scene* _scene = nullptr;  // meaningful for roots; children report their root's scene
    std::vector<std::unique_ptr<Component>> _components;
    int _routineCount = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyPending = false;
    bool _destroying = false;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->Children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (Transform* child : _transform->Children())
        child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->Parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace qv
