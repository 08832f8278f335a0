#include "battle/flow/CastleGate.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "gameplay/actors/QuorviaMover.h"

namespace qv {

void CastleGate::Reflect(TypeBuilder<CastleGate>& b) {
    b.Field("_scene", &CastleGate::_scene).Required();
}

// Only the player (the one steered by the joystick) goes through; workers and items do not.
void CastleGate::OnTriggerEnter(Collider& other) {
    if (_opened || !other.gameObject()->GetComponentInParent<QuorviaMover>()) return;
    _opened = true;
    Time::SetTimeScale(1.f);
    Engine::Instance().Scenes().LoadScene(_scene);
}

}  // namespace qv
