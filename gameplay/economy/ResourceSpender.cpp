/*
 * Takes money off a kind's balance in steps and lets a coin fly on some of them. OnCreate turns
 * the pool list into a map from kind to pool, which ThrowCoin searches, so it has to run before
 * the first Spend. Spend writes the balance before it decides about the coin, so a missing pool or
 * target costs the picture and not the accounting.
 */
#include "gameplay/economy/ResourceSpender.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/EditorRange.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"

namespace qv {

void ResourceSpender::Reflect(TypeBuilder<ResourceSpender>& b) {
    b.Field("_spendablePickables", &ResourceSpender::_spendablePickables);
    b.Field("_visualFeedbackSpawnRate", &ResourceSpender::_visualFeedbackSpawnRate);
    b.Field("_jumpHeight", &ResourceSpender::_jumpHeight);
    b.Field("_jumpDuration", &ResourceSpender::_jumpDuration);
}

void ResourceSpender::OnCreate() {
    _visualFeedbackSpawnRate = RepairToRange(_visualFeedbackSpawnRate, 1, VISUAL_FEEDBACK_SPAWN_RATE_MAX,
                                             "_visualFeedbackSpawnRate", this);
    _jumpHeight = RepairToRange(_jumpHeight, 0.f, 10.f, "_jumpHeight", this);
    _jumpDuration = RepairToRange(_jumpDuration, 0.f, 3.f, "_jumpDuration", this);
    // Empty slots and pools without a kind are skipped. When two pools share a kind, emplace keeps
    // the first and the later one is logged.
    for (PickablePool* pool : _spendablePickables) {
        if (!pool) continue;
        PickableDefinition* kind = pool->PickableDefinition();
        if (!kind) continue;
        if (!_spendableResources.emplace(kind, pool).second)
            Log::Error("ResourceSpender lists two pools for the kind " + kind->Name() + ".", this);
    }
}

void ResourceSpender::Spend(PickableDefinition* pickableDefinition, int32_t amount,
                            Transform* moneyTargetPoint) {
    IntVariable* balance = pickableDefinition ? pickableDefinition->Variable() : nullptr;
    if (!balance) {
        Log::Error("ResourceSpender was asked to spend a kind without a Variable.", this);
        return;
    }
    // Saturating, so a huge amount stops at the int32_t limit instead of wrapping round.
    balance->SetRuntimeValue(math::SaturatingSub(balance->RuntimeValue(), amount));
    if (amount == 0) return;
    _spawnCount += 1;
    // With rate 20 the limit is 40 - 20 = 20: steps 1 to 20 return here and step 21 throws. Rate
    // 40 gives limit 0, so each step throws.
    if (_spawnCount <= VISUAL_FEEDBACK_SPAWN_RATE_MAX - _visualFeedbackSpawnRate) return;
    ThrowCoin(pickableDefinition, moneyTargetPoint);
    _spawnCount = 0;
}

void ResourceSpender::ThrowCoin(PickableDefinition* pickableDefinition, Transform* moneyTargetPoint) {
    const auto found = _spendableResources.find(pickableDefinition);
    if (found == _spendableResources.end()) {
        Log::Error("ResourceSpender has no coin pool for " + pickableDefinition->Name() + ".", this);
        return;
    }
    if (!moneyTargetPoint) return;
    Pickable* coin = found->second->TakeFromPool();
    if (!coin) return;
    coin->transform()->SetPosition(transform()->Position());
    // The target's position is read once, so the coin does not follow a moving target. The Ref
    // lets the landing callback notice a coin destroyed in flight.
    TweenHelper::Jump(coin->transform(), moneyTargetPoint->Position(), _jumpHeight, 1, _jumpDuration,
                      [landed = Ref<Pickable>(coin)] {
                          if (Pickable* c = landed.get()) c->ReleaseToPool();
                      });
}

}  // namespace qv
