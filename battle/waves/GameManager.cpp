#include "battle/waves/GameManager.h"

#include "battle/units/CharacterModel.h"
#include "battle/waves/PlayerHouse.h"
#include "engine/core/Engine.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

Ref<GameManager> GameManager::instance;

void GameManager::Reflect(TypeBuilder<GameManager>& b) {
    b.Method<&GameManager::Continue>("Continue");
    b.Method<&GameManager::Restart>("Restart");
}

void GameManager::OnCreate() {
    instance.Reset(this);
}

void GameManager::AddEnemy(GameObject* enemy) {
    enemys.emplace_back(enemy);
}

void GameManager::ReportCountDown(float seconds) {
    _countDown = seconds;
    CountDownChanged.Raise(seconds);
}

void GameManager::ReportSurvival(int waves) {
    _survived = waves;
    SurvivalChanged.Raise(waves);
}

void GameManager::ReportHouse(float health, float maxHealth) {
    _houseFraction = health / maxHealth;
    HouseHealthChanged.Raise(_houseFraction);
    if (health > 0.f) return;
    _defeated = true;
    Defeated.Raise();
}

void GameManager::HealHouse() {
    if (PlayerHouse* house = PlayerHouse::Get()) house->RecoverHealthy();
}

void GameManager::Continue() {
    _defeated = false;
    for (const Ref<GameObject>& listed : enemys) {
        GameObject* enemy = listed.get();
        if (CharacterModel* model = enemy ? enemy->GetComponent<CharacterModel>() : nullptr) model->GoDead();
    }
    enemys.clear();
    HealHouse();
}

void GameManager::Restart() {
    HealHouse();
    Engine::Instance().Scenes().LoadScene(kBattleScene);
}

}  // namespace qv
