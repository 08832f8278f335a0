#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace qv {

class ModelBurst;

class GatherableDefinition;
class Pickable;
class PickablePool;
template <class T>
class TypeBuilder;

// A resource node (a tree, a rock) that gathering tools hit. Every threshold a hit reaches throws reward
// items out onto the ground around it; the hit that reaches the last one depletes it: its visuals shrink
// away, stay hidden for IdleDuration seconds of real time, grow back and it can be hit again from 0.
// Its object also carries the collider by which gatherers find it; hiding touches only the visuals, so a
// gatherer keeps a depleted source in reach. Nothing of it is saved.
class GatherableSource : public Component {
  public:
    const char* TypeName() const override { return "GatherableSource"; }

    // "Defines a lot of essential properties."
    qv::GatherableDefinition* GatherableDefinition() const { return _gatherableDefinition; }
    void SetGatherableDefinition(qv::GatherableDefinition* definition) { _gatherableDefinition = definition; }
    // "Feedbacks will be played on this transform component."
    Transform* VisualTransform() const { return _visualTransform.get(); }
    void SetVisualTransform(Transform* visual) { _visualTransform.Reset(visual); }
    // "As a reward, pickables will be spawned around the source."
    float PickableSpawnRadius() const { return _pickableSpawnRadius; }
    void SetPickableSpawnRadius(float radius) { _pickableSpawnRadius = radius; }

    int32_t CurrentHitPoint() const { return _currentHitPoint; }
    // From the hit that reaches the maximum until the source has grown back.
    bool Depleted() const { return _depleted; }

    // Items thrown out and not yet collected, oldest first; the collector empties the list.
    std::vector<Ref<Pickable>>& InstantiatedPickables() { return _instantiatedPickables; }
    // Raised after a hit threw items out, with the source itself: its InstantiatedPickables is the one
    // list of thrown items, the same every time, which a subscriber may empty.
    Event<GatherableSource&> GatheredPickableInstantiated;

    // One hit of `amount` damage, clamped to the maximum; nothing at all while depleted.
    void TakeHit(int32_t amount);

    // The depletion sequence's steps: hidden (then the idle wait), growing back, available again.
    void OnDisappeared();
    void OnRespawning();
    void OnRespawned();

    void OnCreate() override;
    void OnDestroy() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<GatherableSource>& b);

    void ThrowRewards(int32_t amount, PickablePool& pool);
    void PlayFeedback(bool rewarded);

    qv::GatherableDefinition* _gatherableDefinition = nullptr;
    Ref<Transform> _visualTransform;
    Ref<ModelBurst> _hitBurst;  // chips thrown at each hit, optional
    float _pickableSpawnRadius = 1.5f;
    std::vector<Ref<Pickable>> _instantiatedPickables;
    Vec3 _visualScale{1.f};
    int32_t _currentHitPoint = 0;
    bool _depleted = false;
};

}  // namespace qv
