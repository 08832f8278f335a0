/*
 * Holds the battle's running figures, takes reports from the house, the waves and the spawners,
 * and raises an event with each new value. After creation gold changes only through SetGold, so
 * listeners hear of every change. Fallen soldiers leave _army in the sweep of the next update,
 * while enemys keeps its fallen until Continue clears it.
 */
#include "battle/waves/GameManager.h"

#include "battle/rewards/RewardTrack.h"
#include "battle/units/CharacterModel.h"
#include "battle/waves/PlayerHouse.h"
#include "engine/core/Engine.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

Ref<GameManager> GameManager::instance;

void GameManager::Reflect(TypeBuilder<GameManager>& b) {
    b.Field("start_gold", &GameManager::start_gold);
    b.Field("gold_per_kill", &GameManager::gold_per_kill);
    b.Field("gold_per_wave", &GameManager::gold_per_wave);
    b.Field("unit_cap", &GameManager::unit_cap);
    b.Field("rewards", &GameManager::rewards);
    b.Method<&GameManager::Continue>("Continue");
    b.Method<&GameManager::Restart>("Restart");
}

void GameManager::OnCreate() {
    instance.Reset(this);
    // Written directly, so no GoldChanged is raised for the opening purse; Gold() gives it.
    _gold = start_gold + (rewards ? rewards->StartGold(RewardTrack::Points()) : 0);
    _army.reserve(static_cast<size_t>(unit_cap > 0 ? unit_cap : 16));
}

// The house exists by now, whichever came first in the scene.
void GameManager::OnStart() {
    PlayerHouse* house = PlayerHouse::Get();
    if (rewards && house) house->RaiseMaxHealth(rewards->HouseHealth(RewardTrack::Points()));
}

void GameManager::OnUpdate() {
    const size_t before = _army.size();
    // A fallen soldier still counts against the cap until this sweep. However many fell,
    // ArmyChanged is raised once, with the new size.
    std::erase_if(_army, [](const Ref<CharacterModel>& s) { return !s || s->IsDead(); });
    if (_army.size() != before) ArmyChanged.Raise(ArmySize());
}

void GameManager::AddEnemy(GameObject* enemy) {
    enemys.emplace_back(enemy);
    // An enemy without a CharacterModel is still listed but earns no gold.
    if (CharacterModel* model = enemy->GetComponent<CharacterModel>())
        model->onFell.Subscribe<&GameManager::EnemyFell>(this);
}

void GameManager::EnemyFell() {
    if (!_sweeping) AddGold(gold_per_kill);
}

bool GameManager::CanSend(int32_t price) const {
    // A price equal to the purse can be paid, but an army already at the cap blocks the next
    // soldier: with a cap of 5, the fifth may go and the sixth may not.
    return _gold >= price && (unit_cap <= 0 || ArmySize() < unit_cap);
}

// Takes the gold at once but does not add to the army; the caller creates the soldier and passes
// it to AddSoldier.
bool GameManager::Send(int32_t price) {
    if (!CanSend(price)) return false;
    SetGold(_gold - price);
    return true;
}

void GameManager::AddSoldier(CharacterModel* soldier) {
    _army.emplace_back(soldier);
    ArmyChanged.Raise(ArmySize());
}

void GameManager::AddGold(int32_t amount) {
    if (amount != 0) SetGold(_gold + amount);
}

void GameManager::SetGold(int32_t gold) {
    _gold = gold;
    GoldChanged.Raise(_gold);
}

void GameManager::ReportCountDown(float seconds) {
    _countDown = seconds;
    CountDownChanged.Raise(seconds);
}

void GameManager::ReportSurvival(int waves) {
    // Pays only for waves beyond the last report: going from 3 to 5 at 20 gold a wave pays 40, and
    // the same number again pays nothing.
    if (waves > _survived) AddGold(gold_per_wave * (waves - _survived));
    _survived = waves;
    SurvivalChanged.Raise(waves);
}

void GameManager::ReportHouse(float health, float maxHealth) {
    _houseFraction = health / maxHealth;
    HouseHealthChanged.Raise(_houseFraction);
    // HouseDanger is raised on a change only: reports of 0.5, 0.3 and 0.2 raise it once, at 0.3.
    if (const bool danger = _houseFraction <= kDangerFraction; danger != _danger) {
        _danger = danger;
        HouseDanger.Raise(danger);
    }
    if (health > 0.f) return;
    // Stays set until Continue clears it; healing the house alone does not.
    _defeated = true;
    Defeated.Raise();
}

void GameManager::HealHouse() {
    if (PlayerHouse* house = PlayerHouse::Get()) house->RecoverHealthy();
}

void GameManager::Continue() {
    _defeated = false;
    // Set around the whole loop, so a fall that GoDead brings about reaches EnemyFell without
    // earning gold.
    _sweeping = true;
    for (const Ref<GameObject>& listed : enemys) {
        GameObject* enemy = listed.get();
        if (CharacterModel* model = enemy ? enemy->GetComponent<CharacterModel>() : nullptr) model->GoDead();
    }
    _sweeping = false;
    enemys.clear();
    // Without the healing, the house's next report would declare the defeat again.
    HealHouse();
}

void GameManager::Restart() {
    HealHouse();
    Engine::Instance().Scenes().LoadScene(kBattleScene);
}

}  // namespace qv
