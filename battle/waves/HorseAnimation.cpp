/*
 * Copies the rider animator's "speed" to the horse's animator every frame. CharacterAI writes the
 * same parameter on its unit's animator, so a rider driven by it passes its pace on to the horse.
 */
#include "battle/waves/HorseAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
constexpr int32_t kSpeedHash = Animator::StringToHash("speed");
}

void HorseAnimation::Reflect(TypeBuilder<HorseAnimation>& b) {
    b.Field("rider_animator", &HorseAnimation::rider_animator);
    b.Field("horse_animator", &HorseAnimation::horse_animator);
}

void HorseAnimation::OnCreate() {
    // Replaces whatever the registered field held, so the horse's animator must sit on this
    // object; the rider's must be assigned beforehand.
    horse_animator.Reset(GetComponent<Animator>());
    if (!horse_animator) Log::Error("HorseAnimation has no Animator on its object", this);
    if (!rider_animator) Log::Error("HorseAnimation has no rider_animator", this);
}

void HorseAnimation::OnUpdate() {
    Animator* horse = horse_animator.get();
    const Animator* rider = rider_animator.get();
    if (horse && rider) horse->SetFloat(kSpeedHash, rider->GetFloat(kSpeedHash));
}

}  // namespace qv
