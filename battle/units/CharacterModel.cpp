/*
 * Keeps a unit's own health, filled from the SoliderData in OnCreate, and raises onDie when GetHit
 * or GoDead brings it to zero. CharacterAI answers that event by entering Dead.
 */
#include "battle/units/CharacterModel.h"

#include "battle/units/SoliderData.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"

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
    // Read before the subtraction. Health 5 and Damage 10 give -5, which is set to 0 with the
    // sound; the next hit finds alive false and stays silent.
    const bool alive = healthy > 0.f;
    healthy -= static_cast<float>(Damage);
    if (healthy > 0.f) return false;
    healthy = 0.f;
    if (alive) PlayDeathSound();
    onDie.Raise();
    return true;
}

void CharacterModel::GoDead() {
    // Must come before the health is cleared, or the unit would already look dead and make no
    // sound.
    if (healthy > 0.f) PlayDeathSound();
    healthy = 0.f;
    onDie.Raise();
}

// Once, when the unit falls: later hits on the fallen raise onDie again but are not heard.
void CharacterModel::PlayDeathSound() {
    if (model) Audio::PlayEffect(model->die_sound);
}

}  // namespace qv
