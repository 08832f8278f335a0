// The battle as a player plays it, headless, on the shipped content: a first battle with the simple
// strategy of a new player, one with a better strategy, and the better one again with every reward
// milestone won, each until the castle falls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/screens/SendButton.h"
#include "battle/waves/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "tests/scenarios/Scenario.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

constexpr const char* kSoldier = "Battle Screen/Soldier Button";
constexpr const char* kKnight = "Battle Screen/Knight Button";
constexpr const char* kPaladin = "Battle Screen/Paladin Button";

class BattleStrategy : public ::testing::Test {
  public:
    using Strategy = std::function<void(test::Scenario&)>;

    static bool In(const char* scene) {
        const Scene* s = Engine::Instance().Scenes().GetActiveScene();
        return s && s->Name() == scene;
    }
    static void Tap(test::Scenario& s, const std::string& path) {
        const RectTransform* rect = s.Get<RectTransform>(path);
        ASSERT_NE(rect, nullptr) << path;
        const UIRect r = rect->ScreenRect();
        s.Tap((r.min + r.max) * 0.5f);
    }
    static bool Ready(test::Scenario& s, const std::string& path) {
        const SendButton* b = s.Get<SendButton>(path);
        return b && b->Affordable();
    }
    // Plays a fresh battle with the strategy, looked at every half second, until the castle falls or
    // maxWaves have been survived; returns the waves survived.
    static int Play(const Strategy& strategy, int maxWaves, int rewardPoints = 0,
                    unsigned long long seed = 1) {
        test::Scenario::Options options;
        options.seed = seed;
        if (const char* chosen = std::getenv("QV_BATTLE_SEED")) options.seed = std::stoull(chosen);
        test::Scenario s(options);
        EXPECT_TRUE(s.RunUntil([] { return In("Level1"); }, 60.0));
        Preferences::SetInt("RewardPoints", rewardPoints);
        s.GetEngine().Scenes().LoadScene("Game");
        s.Step(2);
        Tap(s, "Battle Screen/Tutorial/Close");
        GameManager* manager = GameManager::Get();
        EXPECT_NE(manager, nullptr);
        if (!manager) return -1;
        while (!manager->IsDefeated() && manager->Survived() < maxWaves) {
            strategy(s);
            s.RunFor(0.5);
            if (std::getenv("QV_BATTLE_TRACE"))
                std::printf("t %.1f wave %d gold %d army %d house %.2f enemies %zu\n", s.Now(),
                            manager->Survived(), manager->Gold(), manager->ArmySize(),
                            manager->HouseFraction(), manager->enemys.size());
        }
        std::printf("survived %d waves, gold %d, army %d\n", manager->Survived(), manager->Gold(),
                    manager->ArmySize());
        return manager->Survived();
    }
};

// A new player presses the first button whenever it lights up.
void Simple(test::Scenario& s) {
    if (BattleStrategy::Ready(s, kSoldier)) BattleStrategy::Tap(s, kSoldier);
}

// A better player saves for knights, which hold the field far better per head, and sends a soldier only
// while the field is nearly empty.
void Better(test::Scenario& s) {
    const GameManager* m = GameManager::Get();
    if (BattleStrategy::Ready(s, kKnight)) {
        BattleStrategy::Tap(s, kKnight);
    } else if (m->ArmySize() < 2 && BattleStrategy::Ready(s, kSoldier)) {
        BattleStrategy::Tap(s, kSoldier);
    }
}

// A veteran with every milestone won: the better strategy, with a paladin for a place on a fuller field.
void Veteran(test::Scenario& s) {
    const GameManager* m = GameManager::Get();
    if (m->ArmySize() >= 4 && BattleStrategy::Ready(s, kPaladin)) {
        BattleStrategy::Tap(s, kPaladin);
    } else {
        Better(s);
    }
}

// Three first battles, each with its own random draws: the middle one counts, so that one unlucky
// draw of raiders does not decide.
TEST_F(BattleStrategy, ANewPlayerPressingTheFirstButtonSurvivesAFewWaves) {
    std::vector<int> waves;
    for (unsigned long long seed : {1ull, 2ull, 3ull}) waves.push_back(Play(Simple, 30, 0, seed));
    std::sort(waves.begin(), waves.end());
    EXPECT_GE(waves[1], 3);
    EXPECT_LE(waves[1], 8);
    EXPECT_LE(waves[2], 10) << "not even a lucky new player holds for long";
}

// With nothing won yet the castle falls before the 34th wave: what the milestones add shows below.
constexpr int kBeyondAFreshBattle = 34;

TEST_F(BattleStrategy, SavingForKnightsSurvivesMoreThanFifteenWaves) {
    const int waves = Play(Better, kBeyondAFreshBattle);
    EXPECT_GT(waves, 15);
    EXPECT_LT(waves, kBeyondAFreshBattle);
}

TEST_F(BattleStrategy, EveryMilestoneWonTakesAGoodPlayerFurther) {
    EXPECT_GE(Play(Veteran, kBeyondAFreshBattle, 40), kBeyondAFreshBattle);
}

}  // namespace
}  // namespace qv
