// The GameManager as the battle's one owner: what the battle reports reaches the screen through it, and
// the defeat menu's choices act through it.
#include <gtest/gtest.h>

#include "battle/screens/SendButton.h"
#include "battle/waves/EnemyWave.h"
#include "battle/waves/SoliderSpawner.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Time.h"
#include "engine/ui/UIImage.h"
#include "tests/battle/BattleFixture.h"
#include "tests/support/TempContent.h"

namespace qv::test {
namespace {

// Plays battles through the GameManager and checks that gold, army size, house health and defeat
// reach the screen and the buttons. The fixture writes a recruit asset and prefab to temporary
// content, which Barracks loads and SpawnOne turns into soldiers. Purse sets the manager's
// economy, after which spawns take gold and a place under the cap, while kills and survived waves
// bring gold in. Most tests first call RunningScreen, since the open tutorial keeps the time scale
// at zero.
class GameManagerTest : public BattleTest {
  protected:
    // The prefab names the asset by its path in the model field, so both files must be in place
    // before Barracks loads the prefab. Team 0 sets the recruits against the raiders and enemies,
    // which the tests make with team 1.
    GameManagerTest() {
        content.Write("units/Recruit.asset.json", R"({ "type": "SoliderData", "id": "recruit" })");
        content.Write("prefabs/Recruit.prefab.json", R"({ "root": { "name": "Recruit",
            "components": [ { "type": "CharacterModel", "model": "units/Recruit", "team": 0 } ] } })");
    }
    GameStatusUI* RunningScreen() {
        GameStatusUI* s = Screen();
        Tutorial(s)->SetActive(false);
        return s;
    }
    // A purse: gold to start with, per kill, per wave, and the cap.
    static void Purse(int start, int kill, int wave, int cap) {
        GameManager* m = Manager();
        m->start_gold = start;
        m->gold_per_kill = kill;
        m->gold_per_wave = wave;
        m->unit_cap = cap;
        // Gold may already have been set from the manager's earlier start_gold, so the difference
        // is added: at 60 with a start of 50 this adds -10.
        m->AddGold(start - m->Gold());
    }
    SoliderSpawner* Barracks(int price) {
        GameObject* point = GameObject::Create("Spawn Point");
        auto* spawner = GameObject::Create("Barracks")->AddComponent<SoliderSpawner>();
        spawner->spawn_pos.Reset(point->transform());
        spawner->solider = PrefabRef<>(Assets::LoadPrefab("prefabs/Recruit"));
        spawner->price = price;
        return spawner;
    }
    // The shipped scene's send button: an image, a button, a label and the SendButton naming a spawner.
    static SendButton* Button(SoliderSpawner* spawner, const char* unit) {
        // Built inactive so that spawner, label and unit are in place before SendButton is
        // activated; the price in the label comes from them.
        GameObject* go = GameObject::CreateInactive(std::string(unit) + " Button");
        go->AddComponent<UIImage>()->SetColor(Vec4(0.2f, 0.4f, 0.8f, 1.f));
        go->AddComponent<UIButton>()->OnClick.Subscribe([spawner] { spawner->SpawnOne(); });
        GameObject* label = GameObject::Create("Label");
        label->transform()->SetParent(go->transform(), false);
        auto* text = label->AddComponent<UIText>();
        auto* button = go->AddComponent<SendButton>();
        button->spawner.Reset(spawner);
        button->label.Reset(text);
        button->unit = unit;
        go->SetActive(true);
        return button;
    }
    static UIText* LabelOf(const SendButton* b) {
        return b->transform()->Find("Label")->gameObject()->GetComponent<UIText>();
    }
    static int Recruits() {
        int n = 0;
        // Counts bodies, not fighters: a fallen recruit that has not been removed yet is still a
        // root object of that name.
        for (const auto& root : Engine::Instance().Scenes().GetActiveScene()->RootObjects())
            n += root->Name() == "Recruit";
        return n;
    }

    TempContent content;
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
    // One more frame lets the manager pass on the health the blow left; event, HouseFraction and
    // slider must then agree exactly, with no rounding on the way.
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
    // Dies before the menu opens, which accounts for the first start of the sound. Continue then
    // clears both units, yet just the living one adds a start, so the count ends at 2, not 3.
    fallen->model->GoDead();
    ASSERT_EQ(AudioService::Get().Starts(fall), 1);
    // Health is set without a blow, so defeat has to be noticed from the value itself during the
    // next frame.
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

TEST_F(GameManagerTest, ASoldierCostsItsPriceAndCountsAgainstTheCapUntilItFalls) {
    RunningScreen();
    // Two recruits at 20 out of 50 leave 10 gold and fill the cap of 2.
    Purse(50, 0, 0, 2);
    SoliderSpawner* barracks = Barracks(20);
    Frames(1);
    barracks->SpawnOne();
    barracks->SpawnOne();
    EXPECT_EQ(Recruits(), 2);
    EXPECT_EQ(Manager()->Gold(), 10);
    EXPECT_EQ(Manager()->ArmySize(), 2);
    Manager()->AddGold(100);
    barracks->SpawnOne();
    EXPECT_EQ(Recruits(), 2) << "the field is full";
    EXPECT_EQ(Manager()->Gold(), 110) << "and nothing paid";
    Manager()->Army()[0]->GoDead();
    Frames(1);
    EXPECT_EQ(Manager()->ArmySize(), 1) << "a fallen soldier frees its place";
    barracks->SpawnOne();
    EXPECT_EQ(Recruits(), 3);
    EXPECT_EQ(Manager()->Gold(), 90);
    // A cap of 0 means no limit, so with the gold down to 0 the price is the one thing left to
    // refuse the spawn.
    Manager()->unit_cap = 0;
    Manager()->AddGold(-90);
    barracks->SpawnOne();
    EXPECT_EQ(Recruits(), 3) << "no gold, no soldier";
    barracks->price = 0;
    for (int i = 0; i < 5; ++i) barracks->SpawnOne();
    EXPECT_EQ(Recruits(), 8) << "free and without a cap: one per call";
}

TEST_F(GameManagerTest, GoldComesOncePerEnemyFelledAndPerWaveSurvivedButNotFromTheSweep) {
    GameStatusUI* screen = RunningScreen();
    screen->gold.Reset(GameObject::Create("Gold")->AddComponent<UIText>());
    Purse(10, 5, 20, 0);
    House(Vec3(-4.f, 0.f, 0.f), Data(100.f));
    CharacterAI* a = Unit("A", Vec3(20.f, 0.f, 0.f), 1, Data(30.f), false);
    CharacterAI* b = Unit("B", Vec3(24.f, 0.f, 0.f), 1, Data(30.f), false);
    CharacterAI* c = Unit("C", Vec3(28.f, 0.f, 0.f), 1, Data(30.f), false);
    for (CharacterAI* e : {a, b, c}) Manager()->AddEnemy(e->gameObject());
    Frames(1);
    EXPECT_EQ(screen->gold->Text(), "Gold 10");
    a->model->GetHit(10, nullptr);
    EXPECT_EQ(Manager()->Gold(), 10) << "a blow is no kill";
    // Health goes from 20 to 0 here and pays 5. The next hit finds the unit dead; GetHit still
    // reports a kill then, so the reward must not hang on that result.
    a->model->GetHit(30, nullptr);
    a->model->GetHit(30, nullptr);
    b->model->GoDead();
    EXPECT_EQ(Manager()->Gold(), 20) << "two felled; a blow on the fallen pays nothing";
    EXPECT_EQ(screen->gold->Text(), "Gold 20");
    // The three calls together pay a single 20: wave count 0 brings nothing and the repeated 1 is
    // not paid again.
    Manager()->ReportSurvival(0);
    Manager()->ReportSurvival(1);
    Manager()->ReportSurvival(1);
    EXPECT_EQ(Manager()->Gold(), 40) << "once per wave survived";
    Manager()->Continue();
    EXPECT_TRUE(In(c, StateType::Dead));
    EXPECT_EQ(Manager()->Gold(), 40) << "what Continue sweeps away pays nothing";
}

TEST_F(GameManagerTest, SendButtonsShowThePriceAndGreyOutWhileTheyCannotBePaidOrTheFieldIsFull) {
    GameStatusUI* screen = RunningScreen();
    screen->army.Reset(GameObject::Create("Units")->AddComponent<UIText>());
    Purse(30, 0, 0, 2);
    // With 30 gold, 20 is within reach and 50 is not. The labels are read before a frame has
    // passed, so activation alone has filled them.
    SendButton* soldier = Button(Barracks(20), "Soldier");
    SendButton* knight = Button(Barracks(50), "Knight");
    EXPECT_EQ(LabelOf(soldier)->Text(), "Soldier 20g");
    EXPECT_EQ(LabelOf(knight)->Text(), "Knight 50g");
    Frames(1);
    EXPECT_TRUE(soldier->Affordable());
    EXPECT_FALSE(knight->Affordable());
    EXPECT_FALSE(knight->GetComponent<UIButton>()->Click()) << "a grey button does not click";
    EXPECT_NE(knight->GetComponent<UIImage>()->Color(), soldier->GetComponent<UIImage>()->Color());
    EXPECT_EQ(screen->army->Text(), "Units 0/2");
    EXPECT_TRUE(soldier->GetComponent<UIButton>()->Click());
    EXPECT_FALSE(soldier->Affordable()) << "10 gold left";
    EXPECT_EQ(screen->army->Text(), "Units 1/2");
    // 10 + 100 = 110 gold, enough for the knight at 50. That leaves 60, so the soldier then greys
    // out for the cap and not for its price.
    Manager()->AddGold(100);
    EXPECT_TRUE(knight->Affordable());
    EXPECT_EQ(knight->GetComponent<UIImage>()->Color(), Vec4(0.2f, 0.4f, 0.8f, 1.f)) << "its own colour back";
    knight->GetComponent<UIButton>()->Click();
    EXPECT_FALSE(soldier->Affordable()) << "the field is full";
    EXPECT_EQ(screen->army->Text(), "Units 2/2");
}

}  // namespace
}  // namespace qv::test
