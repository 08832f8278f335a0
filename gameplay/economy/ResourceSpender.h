#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace qv {

class PickableDefinition;
class PickablePool;
template <class T>
class TypeBuilder;

// On the player, next to its InventoryManager: spends from a kind's persistent balance and now and
// then throws a coin from the player to where the money goes.
class ResourceSpender : public Component {
  public:
    static constexpr int VISUAL_FEEDBACK_SPAWN_RATE_MAX = 40;

    const char* TypeName() const override { return "ResourceSpender"; }
    void OnCreate() override;

    // Takes amount off the kind's balance; on every (41 - rate)-th step that spends something a coin
    // jumps from here to where moneyTargetPoint is now and goes back to its pool when it lands.
    void Spend(PickableDefinition* pickableDefinition, int32_t amount, Transform* moneyTargetPoint);

    int VisualFeedbackSpawnRate() const { return _visualFeedbackSpawnRate; }
    void SetVisualFeedbackSpawnRate(int rate) { _visualFeedbackSpawnRate = rate; }
    float JumpHeight() const { return _jumpHeight; }
    float JumpDuration() const { return _jumpDuration; }
    void SetSpendablePickables(std::vector<PickablePool*> pools) { _spendablePickables = std::move(pools); }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<ResourceSpender>& b);
    void ThrowCoin(PickableDefinition* pickableDefinition, Transform* moneyTargetPoint);

    std::vector<PickablePool*> _spendablePickables;
    // "controls how frequent resource object will be shown"
    int32_t _visualFeedbackSpawnRate = 20;
    float _jumpHeight = 2.f;
    float _jumpDuration = 0.4f;
    std::unordered_map<const PickableDefinition*, PickablePool*> _spendableResources;
    int _spawnCount = 0;
};

}  // namespace qv
