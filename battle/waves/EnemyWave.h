#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class SoundEffect;

// Launches a wave every attack_time seconds of scaled time, each one enemy larger than the last, from
// templates drawn at random; pays 10 reward points whenever spawn_count becomes a multiple of 10.
class EnemyWave : public Component {
  public:
    const char* TypeName() const override { return "EnemyWave"; }
    static constexpr const char* kRewardPointsKey = "RewardPoints";
    static constexpr int kRewardEvery = 10;
    static constexpr int kRewardPoints = 10;

    float attack_time = 60.f;
    std::vector<PrefabRef<>> enemy;
    int32_t spawn_count = 1;
    // Heard as each wave sets out.
    SoundEffect* wave_sound = nullptr;

    // One random enemy under this object, then moved to the scene root and listed by the GameManager.
    void SpawnOne();
    float CountDown() const { return count_down; }

    void OnCreate() override;
    void OnUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<EnemyWave>& b);
    void Launch();

    float count_down = 60.f;
    bool _reportedEmpty = false;
};

}  // namespace qv
