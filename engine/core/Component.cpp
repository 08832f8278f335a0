/*
 * Pairs OnEnable with OnDisable and passes routines and queued destruction to the engine. _enabled
 * holds what was asked for and _enabledCalled whether the hook has run, so a repeated DoEnable or
 * DoDisable does nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HandlerScope.h"

namespace qv {

Component::~Component() = default;

Transform* Component::transform() const {
    return _gameObject->transform();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy();
}

std::string Component::DescribeForLog() const {
    return _gameObject ? _gameObject->Name() + " (" + TypeName() + ")" : TypeName();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag above is kept even when no hook may run yet. _created is tested first, so
    // _gameObject is not read before creation.
    if (!_created || !_gameObject->ActiveInHierarchy() || _destroyPending) return;
    HandlerScope handlers;
    if (enabled) {
        DoEnable();
    } else {
        DoDisable();
    }
}

void Component::DoEnable() {
    if (_enabledCalled) return;
    // Set before the hook, so a nested call returns early; OnEnable then runs with the component
    // already registered.
    _enabledCalled = true;
    Engine::Instance().Register(this);
    OnEnable();
}

void Component::DoDisable() {
    if (!_enabledCalled) return;
    _enabledCalled = false;
    Engine::Instance().Unregister(this);
    OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Instance().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Instance().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Instance().Routines().StopAllOf(*this);
}

void Component::MarkForDestroy() {
    // A Transform cannot be destroyed on its own, and the pending flag stops a second queue entry.
    if (_destroyPending || dynamic_cast<Transform*>(this)) return;
    _destroyPending = true;
    Engine::Instance().QueueDestroy(this);
}

void Component::DestroyNow() {
    if (dynamic_cast<Transform*>(this)) return;
    _gameObject->RemoveComponent(this);
}

}  // namespace qv
