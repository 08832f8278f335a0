#include "gameplay/pools/PickablePool.h"

#include "gameplay/pickables/PickableDefinition.h"

namespace qv {

qv::PickableDefinition* PickablePool::PickableDefinition() const {
    if (_templateRead) return _templateDefinition;
    if (!Behaviour()) {
        Log::Error("Pickable pool has no Behaviour to read its kind from.", this);
        return nullptr;
    }
    // Built under an inactive parent, the copy gets its fields but never wakes up (no OnCreate,
    // no OnEnable), and goes at once.
    GameObject* holder = GameObject::CreateInactive("PickablePool template probe");
    if (Pickable* probe = Behaviour().Instantiate(holder->transform()))
        _templateDefinition = probe->Definition();
    Object::DestroyImmediate(holder);
    _templateRead = true;
    return _templateDefinition;
}

}  // namespace qv
