#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace qv {

template <class T>
class TypeBuilder;

// The battle's one owner: the enemies on the field, the house's health, the waves' progress and defeat.
// The battle's parts report to it (EnemyWave: count-down, waves survived, each enemy; PlayerHouse: its
// health every frame) and the screens only listen to its events, so a value runs one way:
//   a blow (CharacterModel::GetHit) -> the house's model -> PlayerHouse -> ReportHouse
//   -> HouseHealthChanged -> GameStatusUI's slider.
class GameManager : public Component {
  public:
    const char* TypeName() const override { return "GameManager"; }
    static constexpr const char* kBattleScene = "Game";

    static Ref<GameManager> instance;
    static GameManager* Get() { return instance.get(); }

    // Every enemy spawned since the last Continue, in order (destroyed ones read as none).
    std::vector<Ref<GameObject>> enemys;
    // Kept for scene bindings; no flow of the battle fills it.
    std::vector<Ref<GameObject>> soliders;

    void AddEnemy(GameObject* enemy);
    // Every frame, before the wave test, so the frame a wave starts shows 0 or slightly below.
    void ReportCountDown(float seconds);
    void ReportSurvival(int waves);
    // Every frame: health and maximum of the house; at 0 or less the battle is lost (raised each frame).
    void ReportHouse(float health, float maxHealth);

    // The defeat menu's choices. Continue sends every listed enemy into its death (GoDead, also those
    // already dead), forgets them and heals the house; Restart heals the house and loads the battle anew.
    void Continue();
    void Restart();

    float CountDown() const { return _countDown; }
    int Survived() const { return _survived; }
    float HouseFraction() const { return _houseFraction; }
    bool IsDefeated() const { return _defeated; }

    Event<float> CountDownChanged;
    Event<int> SurvivalChanged;
    // The house's health as a fraction 0..1.
    Event<float> HouseHealthChanged;
    Event<> Defeated;

    void OnCreate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<GameManager>& b);
    static void HealHouse();

    float _countDown = 0.f;
    int _survived = 0;
    float _houseFraction = 1.f;
    bool _defeated = false;
};

}  // namespace qv
