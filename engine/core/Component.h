#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/UpdateList.h"

namespace qv {

class GameObject;
class Transform;
class Collider;

// Which hooks a component type overrides, so that the frame loop only visits components that
// have work in a phase. Computed at compile time from the concrete type.
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookPhysicsStep = 1u << 2,
    kHookStart = 1u << 3,
};

class Component : public Object {
  public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool Created() const { return _created; }
    std::string DescribeForLog() const override;
    virtual const char* TypeName() const { return "Component"; }

    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait; it then resumes in the routine phase of the frame.
    // On an object that is not active in the hierarchy it logs an error and gives a null handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Engine;
    void MarkForDestroy() override;
    void DestroyNow() override;
    void DoEnable();
    void DoDisable();

    GameObject* _gameObject = nullptr;
    uint32_t _hooks = 0;
    int32_t _listSlot[kUpdateListCount] = {-1, -1, -1};  // index in each UpdateList, -1 when not on it
    bool _enabled = true;
    bool _created = false;
    bool _enabledCalled = false;
    bool _started = false;
    bool _destroyPending = false;
};

template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) m |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Component::*)()>) m |= kHookStart;
    return m;
}

}  // namespace qv
