// The battle screen, the tutorial pause, the defeat menu and the start screen.
#include <gtest/gtest.h>

#include "battle/flow/SceneLink.h"
#include "battle/screens/StartUI.h"
#include "battle/screens/TutorialPages.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/battle/BattleFixture.h"

namespace qv::test {
namespace {

// Drives the screens around a battle: tutorial, defeat menu, restart, leaving for another scene
// and the start screen. The constructor registers two scenes, and LoadBattle loads one of them and
// runs a frame before the tests touch its objects. An open tutorial or defeat menu holds the time
// scale at 0, so tests that need a moving battle call Running first. Defeat is brought about by
// setting the house's health to 0 and running a frame, after which the menu's buttons can be
// clicked.
class ScreensTest : public BattleTest {
  protected:
    ScreensTest() {
        // "Game" builds a battle screen and a house; "Town" is an empty scene to leave to.
        engine.Scenes().AddToBuildList({"Town", "", [](Scene&) { GameObject::Create("Town Square"); }});
        engine.Scenes().AddToBuildList({"Game", "", [](Scene&) {
                                            Screen();
                                            House(Vec3(0.f), Data(100.f));
                                        }});
    }
    // Call it after LoadBattle: it uses the current screen without checking for null.
    static GameStatusUI* Running() {
        GameStatusUI* s = GameStatusUI::Get();
        Tutorial(s)->SetActive(false);
        return s;
    }
    void LoadBattle() {
        engine.Scenes().LoadScene("Game");
        Frames(1);
    }
    static bool Loaded(const char* name) {
        const Scene* s = Engine::Instance().Scenes().GetActiveScene();
        return s && s->Name() == name;
    }
};

TEST_F(ScreensTest, TheTutorialPanelPausesTheBattleUntilItIsClosed) {
    LoadBattle();
    GameStatusUI* screen = GameStatusUI::Get();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Tutorial(screen)->ActiveSelf());
    EXPECT_FALSE(Menu(screen)->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    Tutorial(screen)->SetActive(false);
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(ScreensTest, TheTutorialShowsOnePageAtATimeFromTheFirstWheneverItOpens) {
    GameObject* panel = GameObject::CreateInactive("Tutorial");
    std::vector<Ref<GameObject>> pages;
    for (const char* name : {"Goal", "Buttons", "Gold"}) {
        GameObject* page = GameObject::Create(name);
        page->transform()->SetParent(panel->transform(), false);
        pages.emplace_back(page);
    }
    GameObject* next = GameObject::Create("Next");
    next->transform()->SetParent(panel->transform(), false);
    auto* counter = GameObject::Create("Counter")->AddComponent<UIText>();
    // Pages, button and counter are assigned while the panel is inactive, so that opening it finds
    // them and can show page one.
    auto* tutorial = panel->AddComponent<TutorialPages>();
    tutorial->pages = pages;
    tutorial->next_page.Reset(next->AddComponent<UIButton>());
    tutorial->counter.Reset(counter);
    panel->SetActive(true);
    auto shown = [&] {
        std::string names;
        // ActiveSelf is the page's own flag, so the string gives one entry per page: its name when
        // shown, a dash when hidden, as in "-Buttons-" for the second of three.
        for (const auto& p : pages) names += p->ActiveSelf() ? p->Name() : "-";
        return names;
    };
    EXPECT_EQ(shown(), "Goal--");
    EXPECT_EQ(counter->Text(), "1/3");
    EXPECT_TRUE(next->GetComponent<UIButton>()->Click());
    EXPECT_EQ(shown(), "-Buttons-");
    next->GetComponent<UIButton>()->Click();
    EXPECT_EQ(shown(), "--Gold");
    EXPECT_EQ(counter->Text(), "3/3");
    EXPECT_FALSE(next->ActiveSelf()) << "no page after the last";
    // Pages count from 0, so 2 is the third page, and Next on it stays there instead of running
    // past the end.
    tutorial->Next();
    EXPECT_EQ(tutorial->Page(), 2);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(shown(), "Goal--") << "from the first page again";
    EXPECT_TRUE(next->ActiveSelf());
}

TEST_F(ScreensTest, SetTimeShowsTheValueUnroundedWithItsSign) {
    LoadBattle();
    GameStatusUI* screen = Running();
    struct Case {
        float value;
        const char* text;
    };
    // The texts are the shortest that read back as the same float: 60 has no decimal point, and
    // 1/60 stops at 0.016666668.
    const Case cases[] = {{59.5f, "59.5"},
                          {60.f, "60"},
                          {0.f, "0"},
                          {-0.25f, "-0.25"},
                          {0.1f, "0.1"},
                          {1.f / 60.f, "0.016666668"},
                          {-1.f / 60.f, "-0.016666668"},
                          {19.983334f, "19.983334"}};
    for (const Case& c : cases) {
        screen->SetTime(c.value);
        EXPECT_EQ(screen->time->Text(), c.text);
        EXPECT_EQ(GameStatusUI::TimeText(c.value), c.text);
    }
    screen->SetSurvival(12);
    EXPECT_EQ(screen->survival->Text(), "12");
    screen->SetHealthy(0.4f);
    EXPECT_EQ(screen->healthy->Value(), 0.4f);
}

TEST_F(ScreensTest, ContinueWithNoEnemiesUnfreezesHidesTheMenuAndHealsTheHouse) {
    LoadBattle();
    GameStatusUI* screen = Running();
    PlayerHouse::Get()->model->healthy = 0.f;
    Frames(1);
    ASSERT_TRUE(Menu(screen)->ActiveSelf());
    ASSERT_EQ(Time::TimeScale(), 0.f);
    ClickThenFrame(MenuButton(screen, "Continue"));  // found as a named child
    EXPECT_FALSE(Menu(screen)->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_EQ(PlayerHouse::Get()->model->healthy, 100.f);
    // A further frame would bring the menu back if the house were still at 0; healed to 100, it
    // stays hidden.
    Frames(1);
    EXPECT_FALSE(Menu(screen)->ActiveSelf());
}

TEST_F(ScreensTest, ContinueKillsEveryListedEnemyAlsoTheDeadAndSkipsTheDestroyed) {
    LoadBattle();
    GameStatusUI* screen = Running();
    CharacterAI* fresh = Unit("Fresh", Vec3(10.f, 0.f, 0.f), 1, Data());
    CharacterAI* dead = Unit("Dead", Vec3(12.f, 0.f, 0.f), 1, Data());
    CharacterAI* gone = Unit("Gone", Vec3(14.f, 0.f, 0.f), 1, Data());
    // Entries go into the list directly, so the case covers a living, a dead and a destroyed enemy
    // plus one made by Post.
    for (CharacterAI* e : {fresh, dead, gone}) Manager()->enemys.emplace_back(e->gameObject());
    Manager()->enemys.emplace_back(Post("Plain", Vec3(16.f, 0.f, 0.f), 1, Data())->gameObject());
    Frames(1);
    dead->model->GoDead();
    Frames(20);  // 5 s into its removal
    Object::Destroy(gone->gameObject());
    Frames(1);
    // A Ref turns false once its object is destroyed, so it can be tested after the body is gone,
    // where a plain pointer could not.
    Ref<GameObject> deadBody(dead->gameObject());
    PlayerHouse::Get()->model->healthy = 0.f;
    Frames(1);
    ClickThenFrame(MenuButton(screen, "Continue"));
    EXPECT_TRUE(Manager()->enemys.empty());
    EXPECT_TRUE(In(fresh, StateType::Dead));
    EXPECT_EQ(fresh->model->healthy, 0.f);
    // Continue kills the dead one again, which restarts its removal. Counted from its first death
    // the body would now be at least 5 + 9 = 14 s old; it is still there, and goes within the next
    // five frames, as 41 frames of 0.25 s make 10.25 s.
    Frames(36);  // 9 s: the dead one's removal started over
    EXPECT_TRUE(deadBody);
    Frames(5);
    EXPECT_FALSE(deadBody);
}

TEST_F(ScreensTest, RestartReloadsTheBattleWhichShowsTheTutorialAndWaitsAgain) {
    LoadBattle();
    GameStatusUI* screen = Running();
    PlayerHouse::Get()->model->healthy = 0.f;
    Frames(1);
    ASSERT_EQ(Time::TimeScale(), 0.f);
    // Kept as an id since the reload destroys this screen: its pointer must not be used
    // afterwards, and a new object may even get the same address.
    const ObjectId before = screen->Id();
    ClickThenFrame(MenuButton(screen, "Restart"));
    GameStatusUI* again = GameStatusUI::Get();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->Id() == before) << "a fresh battle";
    EXPECT_TRUE(Tutorial(again)->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_EQ(PlayerHouse::Get()->model->healthy, 100.f);
}

TEST_F(ScreensTest, LeavingThePausedBattleLeavesTheTownRunning) {
    // Both ways of stopping time are tried, the tutorial that opens with the battle and the menu
    // after defeat; loading Town must set the scale back to 1 either way.
    for (const bool defeated : {false, true}) {
        SCOPED_TRACE(defeated ? "from the defeat menu" : "from the tutorial");
        LoadBattle();
        if (defeated) {
            Running();
            PlayerHouse::Get()->model->healthy = 0.f;
            Frames(1);
        }
        ASSERT_EQ(Time::TimeScale(), 0.f);
        engine.Scenes().LoadScene("Town");
        Frames(1);
        ASSERT_TRUE(Loaded("Town"));
        EXPECT_EQ(Time::TimeScale(), 1.f);
        EXPECT_EQ(GameStatusUI::Get(), nullptr);
    }
    // The town button of the screens does the same.
    LoadBattle();
    GameObject* button = GameObject::CreateInactive("Town Button");
    button->AddComponent<UIButton>();
    button->AddComponent<SceneLink>();
    button->SetActive(true);
    // Stops time explicitly, so the check stands even without the tutorial's pause.
    Time::SetTimeScale(0.f);
    ClickThenFrame(button->GetComponent<UIButton>());
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

// Covers the start screen on top of the two scenes of ScreensTest, so its button has a "Game" to
// load. StartScreen builds the screen inactive and activates it last, because activation is when
// the points are read and a missing button is logged.
class StartScreenTest : public ScreensTest {
  protected:
    // The start screen of the shipped scene: StartUI with its "Buttons/StartGame" and the points label.
    static StartUI* StartScreen(bool withButton = true) {
        GameObject* root = GameObject::CreateInactive("Start Screen");
        GameObject* buttons = GameObject::Create("Buttons");
        buttons->transform()->SetParent(root->transform(), false);
        if (withButton) {
            GameObject* start = GameObject::Create("StartGame");
            start->transform()->SetParent(buttons->transform(), false);
            start->AddComponent<UIButton>();
        }
        auto* label = GameObject::Create("Points")->AddComponent<UIText>();
        // A marker text: if it is still there after activation, the screen has not written the
        // label.
        label->SetText("as designed");
        auto* ui = root->AddComponent<StartUI>();
        ui->reward_point.Reset(label);
        root->SetActive(true);
        return ui;
    }
    static UIText* Label(const StartUI* ui) { return ui->reward_point.get(); }
};

TEST_F(StartScreenTest, TheFirstLaunchWritesZeroAndLeavesTheLabelThenThePointsShow) {
    // The test needs preferences without the key, or the screen would not take this for a first
    // launch.
    ASSERT_FALSE(Preferences::HasKey("RewardPoints"));
    StartUI* first = StartScreen();
    EXPECT_TRUE(Preferences::HasKey("RewardPoints"));
    EXPECT_EQ(Preferences::GetInt("RewardPoints", -1), 0);
    EXPECT_EQ(Label(first)->Text(), "as designed");
    // The key now exists with 0, so a second screen writes "0" where the first left the label
    // alone.
    EXPECT_EQ(Label(StartScreen())->Text(), "0");
    Preferences::SetInt("RewardPoints", 30);
    EXPECT_EQ(Label(StartScreen())->Text(), "30");
}

TEST_F(StartScreenTest, TheStartButtonLoadsTheBattle) {
    StartUI* ui = StartScreen();
    ClickThenFrame(ui->transform()->Find("Buttons/StartGame")->gameObject()->GetComponent<UIButton>());
    EXPECT_TRUE(Loaded("Game"));
    EXPECT_NE(GameStatusUI::Get(), nullptr);
}

TEST_F(StartScreenTest, AMissingStartButtonIsLoggedAndTheScreenStillShowsThePoints) {
    Preferences::SetInt("RewardPoints", 20);
    LogCapture log;
    StartUI* ui = StartScreen(false);
    EXPECT_TRUE(log.Contains("no button at 'Buttons/StartGame'"));
    EXPECT_EQ(Label(ui)->Text(), "20");
}

}  // namespace
}  // namespace qv::test
