#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace qv {

class CharacterModel;
class RewardTrack;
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
    // At or below this share of its health the house is in danger (the screens warn).
    static constexpr float kDangerFraction = 1.f / 3.f;

    static Ref<GameManager> instance;
    static GameManager* Get() { return instance.get(); }

    // Battle gold: the purse each battle starts with, what each enemy felled and each wave survived
    // earns; unit_cap bounds the soldiers standing on the field at once (0: no bound).
    int32_t start_gold = 0;
    int32_t gold_per_kill = 0;
    int32_t gold_per_wave = 0;
    int32_t unit_cap = 0;
    // The reward milestones reached so far add to the purse and to the house.
    RewardTrack* rewards = nullptr;

    // Every enemy spawned since the last Continue, in order (destroyed ones read as none).
    std::vector<Ref<GameObject>> enemys;
    // Kept for scene bindings; no flow of the battle fills it.
    std::vector<Ref<GameObject>> soliders;

    void AddEnemy(GameObject* enemy);
    // Whether a unit of that price may go out now (gold and cap); Send pays for it, AddSoldier counts it
    // on the field until it falls.
    bool CanSend(int32_t price) const;
    bool Send(int32_t price);
    void AddSoldier(CharacterModel* soldier);
    // Extra gold from outside the battle (a starting purse won earlier).
    void AddGold(int32_t amount);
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
    bool HouseInDanger() const { return _danger; }
    int32_t Gold() const { return _gold; }
    int32_t ArmySize() const { return static_cast<int32_t>(_army.size()); }
    // The living soldiers sent out (the front camera follows them and the enemies).
    const std::vector<Ref<CharacterModel>>& Army() const { return _army; }

    Event<float> CountDownChanged;
    Event<int> SurvivalChanged;
    // The house's health as a fraction 0..1.
    Event<float> HouseHealthChanged;
    Event<> Defeated;
    // Raised when the house falls into danger (true) and when it is out of it again (false).
    Event<bool> HouseDanger;
    Event<int32_t> GoldChanged;
    // The number of soldiers on the field.
    Event<int32_t> ArmyChanged;

    void OnCreate() override;
    void OnStart() override;
    // Forgets soldiers that have fallen.
    void OnUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<GameManager>& b);
    static void HealHouse();
    void EnemyFell();
    void SetGold(int32_t gold);

    float _countDown = 0.f;
    int _survived = 0;
    float _houseFraction = 1.f;
    bool _defeated = false;
    bool _danger = false;
    // Continue's sweep pays nothing.
    bool _sweeping = false;
    int32_t _gold = 0;
    std::vector<Ref<CharacterModel>> _army;
};

}  // namespace qv
