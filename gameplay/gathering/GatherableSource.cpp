/*
 * Turns tool damage into thrown items and runs the cycle of depletion and regrowth. TakeHit drives
 * it: the definition's Gather compares the damage before and after a hit, ThrowRewards takes the
 * items from the pool, and subscribers are told through GatheredPickableInstantiated. At maximum
 * damage, tween and timer callbacks chain OnDisappeared, OnRespawning and OnRespawned.
 * _currentHitPoint stays at the maximum through that chain, which is what makes further hits do
 * nothing.
 */
#include "gameplay/gathering/GatherableSource.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/gathering/GatherableDefinition.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pools/PickablePool.h"
#include "gameplay/tweenfeedbacks/ModelBurst.h"
#include "gameplay/tweenfeedbacks/TweenFeedback.h"

namespace qv {
namespace {

constexpr float kRewardJumpPower = 2.f;
constexpr float kRewardJumpDuration = 0.3f;
constexpr size_t kExpectedRewards = 16;

// A random horizontal direction of length 1 (zero for a draw at the very centre of the circle).
Vec3 RandomFlatDirection() {
    const Vec2 p = Random::InsideUnitCircle();
    const Vec3 d(p.x, 0.f, p.y);
    const float length = glm::length(d);
    // Dividing by a length near zero would give NaN positions, so such a draw yields no direction.
    // Otherwise a draw of (0.3, 0.4) has length 0.5 and becomes (0.6, 0, 0.8).
    return length <= 0.00001f ? Vec3(0.f) : d / length;
}

}  // namespace

void GatherableSource::Reflect(TypeBuilder<GatherableSource>& b) {
    b.Field("GatherableDefinition", &GatherableSource::_gatherableDefinition);
    b.Field("_visualTransform", &GatherableSource::_visualTransform);
    b.Field("_pickableSpawnRadius", &GatherableSource::_pickableSpawnRadius);
    b.Field("_hitBurst", &GatherableSource::_hitBurst);
}

void GatherableSource::OnCreate() {
    _instantiatedPickables.reserve(kExpectedRewards);
    if (!_gatherableDefinition) Log::Error("GatherableSource has no GatherableDefinition.", this);
    if (Transform* visual = _visualTransform.get()) {
        // Taken before any shrinking, since regrowth returns to this scale and not to 1.
        _visualScale = visual->LocalScale();
    } else {
        Log::Error("GatherableSource has no _visualTransform: it cannot shrink or show feedbacks.", this);
    }
}

void GatherableSource::OnDestroy() {
    // Thrown items nobody collected go with their source.
    for (const Ref<Pickable>& item : _instantiatedPickables)
        if (Pickable* p = item.get()) Object::Destroy(p->gameObject());
    _instantiatedPickables.clear();
}

void GatherableSource::TakeHit(int32_t amount) {
    const qv::GatherableDefinition* definition = _gatherableDefinition;
    if (!definition) return;
    const int32_t max = definition->MaxHitPoint();
    // This also covers a definition without thresholds: its maximum is 0, equal to the starting
    // damage, so the source never reacts.
    if (_currentHitPoint == max) return;
    // Widened, so that a huge hit cannot wrap around past the maximum.
    const int32_t hit = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(_currentHitPoint) + amount, 0, static_cast<int64_t>(max)));
    GatherableReward reward;
    // Both totals are passed because one hit can cross several thresholds. With a maximum of 30
    // and 25 damage so far, a hit of 10 is clamped to 30, and Gather is asked about 25 to 30.
    const bool rewarded = definition->Gather(_currentHitPoint, hit, reward);
    if (rewarded && reward.PickablePool) {
        ThrowRewards(reward.Amount, *reward.PickablePool);
        GatheredPickableInstantiated.Raise(*this);
    }
    PlayFeedback(rewarded);
    if (ModelBurst* chips = _hitBurst.get()) chips->Play();
    Audio::PlayEffectAt(definition->HitSound(), transform()->Position());
    // Stored only after the event, so a subscriber that reads CurrentHitPoint while handling it
    // still sees the damage before this hit.
    _currentHitPoint = hit;
    if (hit != max) return;
    _depleted = true;
    Audio::PlayEffectAt(definition->BreakSound(), transform()->Position());
    if (Transform* visual = _visualTransform.get()) {
        // The callback holds a Ref, not a bare pointer, because the source can be destroyed before
        // the tween ends.
        TweenHelper::DisappearSlowly(visual, definition->DisappearingDuration(),
                                     [self = Ref<GatherableSource>(this)] {
                                         if (GatherableSource* s = self.get()) s->OnDisappeared();
                                     });
    } else {
        // With nothing to shrink the sequence still has to run, or the source would stay depleted
        // for good.
        OnDisappeared();
    }
}

void GatherableSource::ThrowRewards(int32_t amount, PickablePool& pool) {
    const Vec3 origin = transform()->Position();
    for (int32_t i = 0; i < amount; ++i) {
        const Vec3 direction = RandomFlatDirection();
        Pickable* item = pool.TakeFromPool();
        // Items thrown before the pool ran out stay in the list, and TakeHit still raises its
        // event for them.
        if (!item) return;  // the pool has logged why
        item->transform()->SetPosition(origin);
        // Listed as it is thrown, so that the collector can find it and OnDestroy can remove it if
        // nobody does.
        _instantiatedPickables.emplace_back(item);
        TweenHelper::Jump(item->transform(), origin + direction * _pickableSpawnRadius, kRewardJumpPower, 1,
                          kRewardJumpDuration);
    }
}

void GatherableSource::PlayFeedback(bool rewarded) {
    const qv::GatherableDefinition* definition = _gatherableDefinition;
    if (!definition->UseFeedbacks()) return;
    TweenFeedback* feedback =
        rewarded ? definition->PickableSpawnedFeedback() : definition->TakeHitFeedback();
    if (Transform* visual = _visualTransform.get(); visual && feedback) feedback->Play(visual);
}

void GatherableSource::OnDisappeared() {
    if (Transform* visual = _visualTransform.get()) visual->gameObject()->SetActive(false);
    const float idle = _gatherableDefinition ? _gatherableDefinition->IdleDuration() : 0.f;
    // Real time: a source regrows while the game is paused.
    TweenHelper::DelayedCall(idle, [self = Ref<GatherableSource>(this)] {
        if (GatherableSource* s = self.get()) s->OnRespawning();
    });
}

void GatherableSource::OnRespawning() {
    Transform* visual = _visualTransform.get();
    if (!visual) {
        OnRespawned();
        return;
    }
    const float duration = _gatherableDefinition ? _gatherableDefinition->ReappearDuration() : 0.f;
    TweenHelper::ShowSlowly(visual, _visualScale, duration, [self = Ref<GatherableSource>(this)] {
        if (GatherableSource* s = self.get()) s->OnRespawned();
    });
}

void GatherableSource::OnRespawned() {
    // Leaving the maximum is what lets TakeHit work again; _depleted only reports the state to
    // others.
    _currentHitPoint = 0;
    _depleted = false;
}

}  // namespace qv
