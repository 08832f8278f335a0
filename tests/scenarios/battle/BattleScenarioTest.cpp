// The battle played from boot, headless: the player walks from the town through the castle gate to the
// battle's start screen, starts a battle, closes the tutorial, sends soldiers out, survives waves, loses,
// continues, loses again, restarts and goes back to the town. A test copy of the content has waves every
// 2 seconds, a weaker keep and a fuller purse, so that all of it happens within a minute or two of game time.
// The reward points earned are there at the next start of the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "battle/screens/GameStatusUI.h"
#include "battle/units/CharacterModel.h"
#include "battle/waves/EnemyWave.h"
#include "battle/waves/GameManager.h"
#include "battle/waves/PlayerHouse.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "tests/scenarios/Scenario.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

constexpr Vec2 kTouch{640.f, 200.f};
constexpr float kDrag = 120.f;

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void Replace(const fs::path& p, const std::string& from, const std::string& to) {
    std::string text = Read(p);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << p;
    text.replace(at, from.size(), to);
    std::ofstream(p) << text;
}

class BattleScenario : public ::testing::Test {
  protected:
    BattleScenario() {
        static std::atomic<int> n{0};
        root = fs::temp_directory_path() /
               ("qv-battle-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::copy(QV_CONTENT_SOURCE, root / "content", fs::copy_options::recursive);
    }
    void SetUp() override {
        Replace(root / "content/scenes/Battle.scene.json", "\"attack_time\": 20", "\"attack_time\": 2");
        Replace(root / "content/assets/battle/units/Castle.asset.json", "\"healthy\": 600",
                "\"healthy\": 60");
        Replace(root / "content/scenes/Battle.scene.json", "\"start_gold\": 60", "\"start_gold\": 300");
    }
    void TearDown() override { fs::remove_all(root); }
    test::Scenario::Options Options() const {
        return {.dataDir = (root / "data").string(), .contentDir = (root / "content").string()};
    }

    static const char* SceneName() {
        const Scene* s = Engine::Instance().Scenes().GetActiveScene();
        return s ? s->Name().c_str() : "";
    }
    static bool In(const char* scene) { return std::string(SceneName()) == scene; }
    // Steers the player with the joystick through the points, re-aiming every frame; stops when the
    // player is gone (a scene change) or at the last point.
    static bool WalkThrough(test::Scenario& s, std::initializer_list<Vec2> points) {
        for (const Vec2& target : points) {
            s.Press(kTouch);
            s.Step();
            const bool arrived = s.RunUntil(
                [&] {
                    GameObject* player = s.Find("Player");
                    if (!player) return true;
                    const Vec3 p = player->transform()->Position();
                    const Vec2 to = target - Vec2(p.x, p.z);
                    if (glm::length(to) < 0.3f) return true;
                    s.DragTo(kTouch + glm::normalize(to) * kDrag);
                    return false;
                },
                20.0);
            s.Release();
            s.Step(2);
            if (!arrived) return false;
            if (!s.Find("Player")) return true;
        }
        return true;
    }
    // A tap in the middle of a control, as the player does it.
    static void Tap(test::Scenario& s, const std::string& path) {
        const RectTransform* rect = s.Get<RectTransform>(path);
        ASSERT_NE(rect, nullptr) << path;
        const UIRect r = rect->ScreenRect();
        s.Press((r.min + r.max) * 0.5f);
        s.Step();
        s.Release();
        s.Step(2);
    }
    static GameStatusUI* Screen() { return GameStatusUI::Get(); }
    static bool Defeated() { return Screen() && Screen()->dead_menu->ActiveSelf(); }
    static int Text(test::Scenario& s, const std::string& path) {
        const UIText* t = s.Get<UIText>(path);
        return t ? std::stoi(t->Text()) : -1;
    }

    fs::path root;
};

TEST_F(BattleScenario, FromTheTownThroughWavesDefeatContinueAndRestartBackToTheTown) {
    int points = 0;
    {
        test::Scenario s(Options());
        ASSERT_TRUE(s.RunUntil([&] { return In("Level1") && s.Find("Player"); }, 60.0));
        ASSERT_TRUE(
            WalkThrough(s, {{6.f, 4.f}, {17.f, 4.f}, {19.f, 6.f}, {19.f, 25.f}, {22.f, 26.f}, {22.f, 32.f}}));
        ASSERT_TRUE(s.RunUntil([] { return In("BattleStart"); }, 2.0))
            << "the castle gate opens the start screen";

        // First launch: the points are written as 0 and the label stays as designed.
        EXPECT_EQ(Text(s, "Start Canvas/Start Screen/Reward Panel/Reward Points"), 0);
        EXPECT_TRUE(Preferences::HasKey("RewardPoints"));
        Tap(s, "Start Canvas/Start Screen/Buttons/StartGame");
        ASSERT_TRUE(s.RunUntil([] { return In("Game") && Screen(); }, 2.0));

        // The tutorial holds the battle.
        EXPECT_EQ(Time::TimeScale(), 0.f);
        auto* wave = s.Get<EnemyWave>("Enemy Wave");
        ASSERT_NE(wave, nullptr);
        s.RunFor(1.0);
        EXPECT_EQ(wave->CountDown(), 2.f);
        // Its pages, one at a time; "To battle" closes it from any of them.
        EXPECT_NE(s.Find("Battle Screen/Tutorial/Page 1"), nullptr);
        Tap(s, "Battle Screen/Tutorial/Next");
        EXPECT_EQ(s.Find("Battle Screen/Tutorial/Page 1"), nullptr);
        EXPECT_NE(s.Find("Battle Screen/Tutorial/Page 2"), nullptr);
        EXPECT_EQ(Time::TimeScale(), 0.f);
        Tap(s, "Battle Screen/Tutorial/Close");
        EXPECT_EQ(Time::TimeScale(), 1.f);
        EXPECT_EQ(s.Find("Battle Screen/Tutorial"), nullptr);

        for (int i = 0; i < 3; ++i) Tap(s, "Battle Screen/Soldier Button");
        Tap(s, "Battle Screen/Knight Button");
        EXPECT_NE(s.Find("Soldier"), nullptr);
        EXPECT_NE(s.Find("Knight"), nullptr);

        // Waves come and grow; the soldiers fight them, walking, swinging and falling.
        ASSERT_TRUE(s.RunUntil([&] { return Text(s, "Battle Screen/Survival Panel/Survival") >= 3; }, 20.0));
        EXPECT_GE(GameManager::Get()->enemys.size(), 6u) << "1 + 2 + 3 + 4 enemies so far";

        ASSERT_TRUE(s.RunUntil(Defeated, 120.0)) << "the keep never fell";
        EXPECT_EQ(Time::TimeScale(), 0.f);
        const float frozen = wave->CountDown();
        s.RunFor(1.0);
        EXPECT_EQ(wave->CountDown(), frozen) << "the battle stands still behind the defeat menu";
        const int launched = wave->spawn_count;

        Tap(s, "Battle Screen/Defeat Menu/Continue");
        EXPECT_FALSE(Defeated());
        EXPECT_EQ(Time::TimeScale(), 1.f);
        EXPECT_TRUE(GameManager::Get()->enemys.empty());
        const CharacterModel* keep = PlayerHouse::Get()->model.get();
        EXPECT_EQ(keep->healthy, 60.f) << "healed";
        EXPECT_EQ(wave->spawn_count, launched) << "the waves go on where they stood";

        ASSERT_TRUE(s.RunUntil(Defeated, 120.0)) << "the second defeat";
        points = Preferences::GetInt("RewardPoints", 0);
        EXPECT_GE(points, 10) << "nine waves and more were launched";
        EXPECT_EQ(points, 10 * (wave->spawn_count / 10));

        Tap(s, "Battle Screen/Defeat Menu/Restart");
        // A fresh scene, known by its first wave: the new EnemyWave may sit at the old one's address.
        ASSERT_TRUE(s.RunUntil(
            [&] {
                const EnemyWave* w = s.Get<EnemyWave>("Enemy Wave");
                return w && w->spawn_count == 1;
            },
            2.0));
        wave = s.Get<EnemyWave>("Enemy Wave");
        EXPECT_EQ(wave->spawn_count, 1) << "a fresh battle";
        EXPECT_NE(s.Find("Battle Screen/Tutorial"), nullptr) << "the tutorial shows again";
        EXPECT_EQ(Time::TimeScale(), 0.f);
        EXPECT_EQ(PlayerHouse::Get()->model->healthy, 60.f);

        // Back to the town while paused: it runs.
        Tap(s, "Town Link/Town Button");
        ASSERT_TRUE(s.RunUntil([&] { return In("Level1") && s.Find("Player"); }, 2.0));
        EXPECT_EQ(Time::TimeScale(), 1.f);
        ASSERT_TRUE(WalkThrough(s, {{3.f, 0.f}}));
        s.Quit();
    }
    {
        test::Scenario s(Options());  // the next start of the game
        ASSERT_TRUE(s.RunUntil([&] { return In("Level1") && s.Find("Player"); }, 60.0));
        EXPECT_EQ(Preferences::GetInt("RewardPoints", -1), points);
        s.GetEngine().Scenes().LoadScene("BattleStart");
        s.Step(2);
        EXPECT_EQ(Text(s, "Start Canvas/Start Screen/Reward Panel/Reward Points"), points);
        const UIText* next = s.Get<UIText>("Start Canvas/Start Screen/Milestone Panel/Next");
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->Text().rfind("Next at ", 0), 0u) << next->Text();
        const UIText* won = s.Get<UIText>("Start Canvas/Start Screen/Milestone Panel/Unlocked");
        EXPECT_EQ(won->Text().find("a fuller purse") != std::string::npos, points >= 10) << won->Text();
        Tap(s, "Start Canvas/Start Screen/Buttons/Town");
        EXPECT_TRUE(s.RunUntil([] { return In("Level1"); }, 2.0)) << "and back from the start screen";
    }
}

// "< Town" is the way home at every moment: under the defeat menu and under the pause menu, and it brings
// the player back to the castle gate, not to the town square.
TEST_F(BattleScenario, TheTownButtonWorksUnderTheDefeatAndPauseMenusAndLandsAtTheCastleGate) {
    test::Scenario s(Options());
    ASSERT_TRUE(s.RunUntil([&] { return In("Level1") && s.Find("Player"); }, 60.0));
    const Vec3 gate = s.Find("Castle Gate/Arrival")->transform()->Position();
    auto atTheGate = [&] {
        GameObject* player = s.Find("Player");
        return In("Level1") && player && glm::distance(player->transform()->Position(), gate) < 0.5f;
    };
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "under the pause menu" : "under the defeat menu");
        s.GetEngine().Scenes().LoadScene("Game");
        ASSERT_TRUE(s.RunUntil([] { return In("Game") && Screen(); }, 2.0));
        Tap(s, "Battle Screen/Tutorial/Close");
        if (paused) {
            Tap(s, "Pause Menu/Pause Button");
            ASSERT_NE(s.Find("Pause Menu/Panel"), nullptr) << "the pause menu is open";
        } else {
            ASSERT_TRUE(s.RunUntil(Defeated, 120.0));
        }
        ASSERT_EQ(Time::TimeScale(), 0.f);
        Tap(s, "Town Link/Town Button");
        ASSERT_TRUE(s.RunUntil(atTheGate, 2.0)) << "back in the town, at the castle gate";
        EXPECT_EQ(Time::TimeScale(), 1.f);
        s.RunFor(2.0);
        EXPECT_TRUE(atTheGate()) << "and it stays there: the gate does not open again by itself";
    }
    // The town square is still where a fresh start of the town puts the player.
    s.GetEngine().Scenes().LoadScene("Level1");
    ASSERT_TRUE(s.RunUntil([&] { return In("Level1") && s.Find("Player"); }, 2.0));
    s.Step(2);
    EXPECT_LT(glm::length(s.Find("Player")->transform()->Position()), 1.f);
}

}  // namespace
}  // namespace qv
