// The GameManager as the battle's one owner: what the battle reports reaches the screen through it, and
// the defeat menu's choices act through it.
#include <gtest/gtest.h>

#include "battle/waves/EnemyWave.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/battle/BattleFixture.h"

namespace qv::test {
namespace {

class GameManagerTest : public BattleTest {
  protected:
    GameStatusUI* RunningScreen() {
        GameStatusUI* s = Screen();
        Tutorial(s)->SetActive(false);
        return s;
    }
};

TEST_F(GameManagerTest, ABlowOnTheHouseReachesTheSliderThroughTheManager) {
    GameStatusUI* screen = RunningScreen();
    PlayerHouse* house = House(Vec3(0.f), Data(200.f));
    CharacterAI* raider = Unit("Raider", Vec3(0.5f, 0.f, 0.f), 1, Data(100.f, 50, 1.f));
    int heard = 0;
    float last = -1.f;
    Manager()->HouseHealthChanged.Subscribe([&](float f) {
        ++heard;
        last = f;
    });
    ASSERT_TRUE(RunUntil([&] { return house->model->healthy < 200.f; }, 10.f));
    Frames(1);
    EXPECT_EQ(last, house->model->healthy / 200.f);
    EXPECT_EQ(Manager()->HouseFraction(), last);
    EXPECT_EQ(screen->healthy->Value(), last);
    EXPECT_GT(heard, 1) << "every frame";
    EXPECT_FALSE(Manager()->IsDefeated());
    ASSERT_TRUE(RunUntil([&] { return Manager()->IsDefeated(); }, 10.f)) << StateName(raider);
    EXPECT_TRUE(Menu(screen)->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.f);
}

TEST_F(GameManagerTest, ContinueKillsThroughGoDeadSoALivingEnemyIsHeardFalling) {
    GameStatusUI* screen = RunningScreen();
    House(Vec3(-4.f, 0.f, 0.f), Data(100.f));
    auto* fall = Assets::Create<SoundEffect>();
    fall->SetMinInterval(0.f);
    fall->SetLayers({ToneLayer{.frequency = 220, .duration = 0.1f}});
    SoliderData* kind = Data();
    kind->die_sound = fall;
    CharacterAI* living = Unit("Living", Vec3(20.f, 0.f, 0.f), 1, kind, false);
    CharacterAI* fallen = Unit("Fallen", Vec3(24.f, 0.f, 0.f), 1, kind, false);
    Manager()->AddEnemy(living->gameObject());
    Manager()->AddEnemy(fallen->gameObject());
    Frames(1);
    fallen->model->GoDead();
    ASSERT_EQ(AudioService::Get().Starts(fall), 1);
    PlayerHouse::Get()->model->healthy = 0.f;
    Frames(1);
    ASSERT_TRUE(Manager()->IsDefeated());
    ClickThenFrame(MenuButton(screen, "Continue"));
    EXPECT_EQ(AudioService::Get().Starts(fall), 2) << "the living one falls aloud, the fallen one silently";
    EXPECT_TRUE(In(living, StateType::Dead));
    EXPECT_TRUE(Manager()->enemys.empty());
    EXPECT_FALSE(Manager()->IsDefeated());
    EXPECT_EQ(Manager()->HouseFraction(), 1.f);
}

TEST_F(GameManagerTest, AScreenWithoutAManagerLogsAndStaysAsDesigned) {
    LogCapture log;
    GameObject* root = GameObject::Create("Lonely Screen");
    root->AddComponent<GameStatusUI>();
    Frames(1);
    EXPECT_TRUE(log.Contains("finds no GameManager"));
}

}  // namespace
}  // namespace qv::test
