/*
 * Holds a unit's health and turns damage into events for its listeners. GetHit and GoDead both
 * drive the health to zero, and both tell a first fall from a repeated death by looking at the
 * health before they change it.
 */
#include "battle/units/CharacterModel.h"

#include "battle/units/SoliderData.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Transform.h"

namespace qv {

void CharacterModel::Reflect(TypeBuilder<CharacterModel>& b) {
    b.Field("model", &CharacterModel::model);
    b.Field("animator", &CharacterModel::animator);
    b.Field("team", &CharacterModel::team);
    b.Method<&CharacterModel::GoDead>("GoDead");
}

void CharacterModel::OnCreate() {
    if (!model) {
        Log::Error("CharacterModel has no model (SoliderData): it starts without health", this);
        return;
    }
    healthy = model->healthy;
}

bool CharacterModel::GetHit(int Damage, CharacterModel* source) {
    target.Reset(source);
    // Read before the damage. With 10 health a hit of 15 gives -5, is clamped to 0 and calls Fall;
    // the next hit finds alive false and raises onDie alone.
    const bool alive = healthy > 0.f;
    healthy -= static_cast<float>(Damage);
    const bool down = healthy <= 0.f;
    if (down) healthy = 0.f;
    // Raised after the clamp, so listeners read the new health, never a negative one.
    onHit.Raise();
    if (!down) return false;
    if (alive) Fall();
    onDie.Raise();
    return true;
}

// Kills without a blow: onHit is not raised and the target stays.
void CharacterModel::GoDead() {
    const bool alive = healthy > 0.f;
    healthy = 0.f;
    if (alive) Fall();
    onDie.Raise();
}

// Once, when the unit falls: later hits on the fallen raise onDie again but are neither heard nor counted.
void CharacterModel::Fall() {
    if (model) Audio::PlayEffectAt(model->die_sound, transform()->Position());
    onFell.Raise();
}

}  // namespace qv
