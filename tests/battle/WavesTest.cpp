// Waves, the house, the soldier spawner and mounts.
#include <gtest/gtest.h>

#include "battle/waves/EnemyWave.h"
#include "battle/waves/HorseAnimation.h"
#include "battle/waves/SoliderSpawner.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/battle/BattleFixture.h"
#include "tests/support/TempContent.h"

namespace qv::test {
namespace {

// Runs enemy waves, the player's house, the soldier spawner and a mount against small prefabs
// written into temporary content. Time moves only through Frames(), a quarter second a step, so a
// wave's attack time decides on which frame it comes. Each wave spawns its enemies into the
// manager's list, updates the screen's texts and raises spawn_count, and the tests read those
// results back. Content has to be written before a prefab is loaded, and a test that needs the
// screen opens it before running frames.
class WavesTest : public BattleTest {
  protected:
    WavesTest() {
        // The prefab below refers to this data by its path, units/Grunt, so both files are needed
        // for a Grunt to load.
        content.Write("units/Grunt.asset.json", R"({ "type": "SoliderData", "id": "grunt" })");
        // Placed one unit east of the wave object, facing west.
        content.Write("prefabs/Grunt.prefab.json", R"({ "root": { "name": "Grunt",
            "transform": { "position": [1, 0, 0], "rotation": [0, -90, 0] },
            "components": [ { "type": "CharacterModel", "model": "units/Grunt", "team": 1 } ] } })");
    }
    static PrefabRef<> Grunt() { return PrefabRef<>(Assets::LoadPrefab("prefabs/Grunt")); }
    EnemyWave* Wave(float attackTime, std::vector<PrefabRef<>> enemies,
                    const Vec3& at = Vec3(5.f, 0.f, 3.f)) {
        // The attack time and templates are set while the object is inactive, because a wave that
        // starts with an empty template list logs an error at creation.
        GameObject* go = GameObject::CreateInactive("Enemy Wave");
        go->transform()->SetPosition(at);
        auto* wave = go->AddComponent<EnemyWave>();
        wave->attack_time = attackTime;
        wave->enemy = std::move(enemies);
        go->SetActive(true);
        return wave;
    }
    // The battle screen with its tutorial closed, so the battle runs.
    GameStatusUI* RunningScreen() {
        GameStatusUI* s = Screen();
        Tutorial(s)->SetActive(false);
        return s;
    }
    static int Points() { return Preferences::GetInt("RewardPoints", 0); }

    TempContent content;
};

TEST_F(WavesTest, TheFirstWaveStartsWhenTheCountDownReachesExactlyZeroAndEachWaveGrowsByOne) {
    GameStatusUI* screen = RunningScreen();
    EnemyWave* wave = Wave(1.f, {Grunt()});
    Frames(3);
    // 1 - 3 * 0.25 is exact in binary, so the count down can be compared without a tolerance.
    EXPECT_EQ(wave->CountDown(), 0.25f);
    EXPECT_EQ(screen->time->Text(), "0.25");
    EXPECT_TRUE(Manager()->enemys.empty());
    Frames(1);
    ASSERT_EQ(Manager()->enemys.size(), 1u) << "at exactly 0";
    // The text keeps the 0 that triggered the wave, while CountDown() has already gone back to 1.
    EXPECT_EQ(screen->time->Text(), "0") << "shown before the reset";
    EXPECT_EQ(screen->survival->Text(), "0");
    EXPECT_EQ(wave->spawn_count, 2);
    EXPECT_EQ(wave->CountDown(), 1.f);
    GameObject* first = Manager()->enemys[0].get();
    EXPECT_EQ(first->transform()->Parent(), nullptr) << "moved to the scene root";
    // The prefab's own offset is kept and added to the wave's place: (5, 0, 3) + (1, 0, 0). Its
    // turn of -90 degrees reads back as 270.
    EXPECT_NEAR(glm::distance(first->transform()->Position(), Vec3(6.f, 0.f, 3.f)), 0.f, 1e-5f);
    EXPECT_NEAR(first->transform()->EulerAngles().y, 270.f, 1e-3f);
    Frames(4);
    // The second wave adds two to the first one's single enemy. The survival text counts the waves
    // before the current one, so it now reads 1.
    EXPECT_EQ(Manager()->enemys.size(), 3u);
    EXPECT_EQ(screen->survival->Text(), "1");
    EXPECT_EQ(wave->spawn_count, 3);
}

TEST_F(WavesTest, TheOvershootBelowZeroIsDroppedAndAPauseHoldsTheCountDown) {
    GameStatusUI* screen = RunningScreen();
    EnemyWave* wave = Wave(0.6f, {Grunt()});
    Frames(3);  // 0.6 - 0.75: a wave, and a full 0.6 s to the next
    ASSERT_EQ(Manager()->enemys.size(), 1u);
    EXPECT_FLOAT_EQ(std::stof(screen->time->Text()), -0.15f) << "slightly below 0, sign kept";
    // The next count starts from the full 0.6 and not from 0.45, so the 0.15 overshoot does not
    // shorten it.
    EXPECT_EQ(wave->CountDown(), 0.6f);
    Time::SetTimeScale(0.f);
    // Forty frames would be ten seconds of running time, enough for many waves, so an unchanged
    // count shows that the time scale holds it.
    Frames(40);
    EXPECT_EQ(wave->CountDown(), 0.6f);
    EXPECT_EQ(Manager()->enemys.size(), 1u);
}

TEST_F(WavesTest, RewardPointsGrowByTenAfterTheNinthWaveNotTheTenthAndAreWrittenAtOnce) {
    RunningScreen();
    // Starting from 30 instead of nothing shows that the reward is added to the saved points and
    // does not replace them.
    Preferences::SetInt("RewardPoints", 30);
    EnemyWave* wave = Wave(0.25f, {Grunt()});  // a wave every frame
    Frames(8);
    EXPECT_EQ(Points(), 30);
    Frames(1);  // the ninth wave: spawn_count becomes 10
    EXPECT_EQ(wave->spawn_count, 10);
    EXPECT_EQ(Points(), 40);
    Frames(1);
    EXPECT_EQ(Points(), 40) << "not after the tenth";
    // That makes nineteen waves and a spawn_count of 20. The reward comes when the count reaches
    // 10 and again at 20, one wave earlier than the wave number would suggest.
    Frames(9);
    EXPECT_EQ(Points(), 50) << "after the nineteenth";
    // Reading the preferences again drops whatever was held only in memory, so the points survive
    // only if they had been written.
    Preferences::Reload();
    EXPECT_EQ(Points(), 50) << "in the preferences file";
}

TEST_F(WavesTest, OneTemplateIsAlwaysTheOneAndRandomPicksReachEveryTemplate) {
    content.Write("prefabs/Rider.prefab.json", R"({ "root": { "name": "Rider",
        "components": [ { "type": "CharacterModel", "model": "units/Grunt", "team": 1 } ] } })");
    RunningScreen();
    // With 1000 seconds to the first wave, the timer adds nothing and each enemy comes from a
    // direct SpawnOne call.
    EnemyWave* wave = Wave(1000.f, {Grunt(), PrefabRef<>(Assets::LoadPrefab("prefabs/Rider"))});
    for (int i = 0; i < 60; ++i) wave->SpawnOne();
    int riders = 0;
    for (const auto& e : Manager()->enemys) riders += e->Name() == "Rider";
    // Even picks would give about 30 riders of 60 with a standard deviation near 4, so limits of
    // 11 to 49 leave almost five deviations on either side and chance should hardly ever fail the
    // test.
    EXPECT_GT(riders, 10);
    EXPECT_LT(riders, 50);
    // Grunt is first in the list and is the one that stays. The manager's list is emptied as well,
    // or the riders from the first round would fail the name check.
    wave->enemy.resize(1);
    Manager()->enemys.clear();
    for (int i = 0; i < 10; ++i) wave->SpawnOne();
    for (const auto& e : Manager()->enemys) EXPECT_EQ(e->Name(), "Grunt");
}

TEST_F(WavesTest, AWaveWithoutTemplatesOrABattleWithoutScreenOrHouseLogsAndGoesOn) {
    // The capture has to begin before the empty wave is made, since one of the two expected errors
    // is logged at its creation.
    LogCapture log;
    EnemyWave* empty = Wave(0.25f, {});
    EnemyWave* alone = Wave(0.25f, {Grunt()});
    Frames(4);
    EXPECT_TRUE(log.Contains("no enemy templates"));
    // Four waves pass in these frames, yet the empty one complains only at its first, and the wave
    // without a screen or house adds no error of its own.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "once at creation, once at the first empty wave";
    EXPECT_EQ(empty->spawn_count, 5) << "the waves go on, empty";
    EXPECT_EQ(alone->spawn_count, 5);
    // Without a house an enemy has nothing to fall back on: it idles and patrols.
    CharacterAI* raider = Unit("Raider", Vec3(30.f, 0.f, 0.f), 1, Data());
    Frames(12);
    EXPECT_FALSE(raider->model->target);
    EXPECT_TRUE(In(raider, StateType::Idle) || In(raider, StateType::Patrol)) << StateName(raider);
}

TEST_F(WavesTest, RecoverHealthyAddsUpToTheMaximum) {
    struct Case {
        float before, add, after;
    };
    // With a maximum of 100, 98 + 5 is cut to 100, 95 + 5 lands on it exactly and 90 + 5 stays
    // below. Adding 0 to 0 changes nothing.
    const Case cases[] = {{98.f, 5.f, 100.f}, {95.f, 5.f, 100.f}, {90.f, 5.f, 95.f}, {0.f, 0.f, 0.f}};
    PlayerHouse* house = House(Vec3(0.f), Data(100.f));
    for (const Case& c : cases) {
        house->model->healthy = c.before;
        house->RecoverHealthy(c.add);
        EXPECT_EQ(house->model->healthy, c.after) << c.before << " + " << c.add;
    }
    house->model->healthy = 12.f;
    // Without an amount the house goes straight to its maximum, here from 12 to 100.
    house->RecoverHealthy();
    EXPECT_EQ(house->model->healthy, 100.f);
    EXPECT_FALSE(house->IsFail());
    EXPECT_EQ(PlayerHouse::Get(), house);
}

TEST_F(WavesTest, TheHouseShowsItsHealthAndCallsTheDefeatMenuAtZeroNotAtAHundredth) {
    GameStatusUI* screen = RunningScreen();
    PlayerHouse* house = House(Vec3(0.f), Data(200.f));
    house->model->healthy = 50.f;
    Frames(1);
    EXPECT_EQ(screen->healthy->Value(), 0.25f);
    // A hundredth of a point out of 200 still counts as standing: the house falls at 0, with no
    // rounding before it.
    house->model->healthy = 0.01f;
    Frames(1);
    EXPECT_FALSE(Menu(screen)->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(house->IsFail());
    house->model->healthy = 0.f;
    Frames(1);
    EXPECT_TRUE(house->IsFail());
    EXPECT_TRUE(Menu(screen)->ActiveSelf());
    // The defeat menu stops the game's time along with opening.
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_EQ(screen->healthy->Value(), 0.f);
}

TEST_F(WavesTest, AHouseWithoutModelDataLogsAndNeverFalls) {
    LogCapture log;
    GameStatusUI* screen = RunningScreen();
    // Null data leaves the house with no maximum and a health of 0. That would be a defeat for a
    // house with data, but here the menu must stay closed.
    PlayerHouse* house = House(Vec3(0.f), nullptr);
    Frames(2);
    EXPECT_TRUE(log.Contains("no maximum health"));
    EXPECT_FALSE(Menu(screen)->ActiveSelf());
    // With no maximum to fill towards, the 10 points are cut away and the health stays 0.
    house->RecoverHealthy(10.f);
    EXPECT_EQ(house->model->healthy, 0.f);
}

TEST_F(WavesTest, TheSpawnerPutsOneSoldierAtItsSpawnPointPerCall) {
    content.Write("prefabs/Soldier.prefab.json", R"({ "root": { "name": "Soldier",
        "transform": { "rotation": [0, 180, 0] },
        "components": [ { "type": "CharacterModel", "model": "units/Grunt", "team": 0 } ] } })");
    RunningScreen();
    GameObject* point = GameObject::Create("Spawn Point");
    point->transform()->SetPosition(Vec3(3.f, 0.f, -2.f));
    auto* spawner = GameObject::Create("Barracks")->AddComponent<SoliderSpawner>();
    spawner->spawn_pos.Reset(point->transform());
    spawner->solider = PrefabRef<>(Assets::LoadPrefab("prefabs/Soldier"));
    spawner->SpawnOne();
    spawner->SpawnOne();
    std::vector<CharacterModel*> soldiers;
    // The soldiers are looked up by name among the scene's root objects, because the spawner
    // enters them in neither of the manager's lists.
    for (const auto& root : engine.Scenes().GetActiveScene()->RootObjects())
        if (root->Name() == "Soldier") soldiers.push_back(root->GetComponent<CharacterModel>());
    ASSERT_EQ(soldiers.size(), 2u);
    for (CharacterModel* s : soldiers) {
        EXPECT_EQ(At(s), Vec3(3.f, 0.f, -2.f));
        // The position comes from the spawn point but the turn from the prefab. 180 and -180 are
        // the same turn, hence the absolute value.
        EXPECT_NEAR(std::abs(s->transform()->EulerAngles().y), 180.f, 1e-3f);
    }
    EXPECT_TRUE(Manager()->enemys.empty() && Manager()->soliders.empty()) << "no list takes soldiers";
    LogCapture log;
    // A cleared spawn point must end in a log message and not in a crash.
    spawner->spawn_pos.Reset();
    spawner->SpawnOne();
    EXPECT_TRUE(log.Contains("no spawn_pos"));
}

TEST_F(WavesTest, AMountFollowsItsRidersSpeedEveryFrame) {
    GameObject* rider = GameObject::Create("Rider");
    auto* riderAnimator = rider->AddComponent<Animator>();
    riderAnimator->AddParameter({"speed", AnimatorParameterType::Float});
    // The horse is kept inactive until the rider's animator is assigned. Its own animator is never
    // assigned by the test: the mount finds it on its own object, as the check after activation
    // shows.
    GameObject* horse = GameObject::CreateInactive("Horse");
    horse->transform()->SetParent(rider->transform(), false);
    auto* horseAnimator = horse->AddComponent<Animator>();
    horseAnimator->AddParameter({"speed", AnimatorParameterType::Float});
    auto* mount = horse->AddComponent<HorseAnimation>();
    mount->rider_animator.Reset(riderAnimator);
    horse->SetActive(true);
    EXPECT_EQ(mount->horse_animator.get(), horseAnimator);
    riderAnimator->SetFloat("speed", 2.5f);
    Frames(1);
    EXPECT_EQ(horseAnimator->GetFloat("speed"), 2.5f);
    // Going back to 0 shows that the speed is copied again each frame and not just once at the
    // start.
    riderAnimator->SetFloat("speed", 0.f);
    Frames(1);
    EXPECT_EQ(horseAnimator->GetFloat("speed"), 0.f);
}

TEST_F(WavesTest, EachWaveSetsOutWithItsHornButASoldierCalledUpDoesNot) {
    RunningScreen();
    auto* horn = Assets::Create<SoundEffect>();
    // No minimum interval, so every horn the waves ask for is counted.
    horn->SetMinInterval(0.f);
    horn->SetLayers({ToneLayer{.frequency = 147, .duration = 0.2f}});
    EnemyWave* wave = Wave(0.5f, {Grunt()});
    wave->wave_sound = horn;
    Frames(2);
    EXPECT_EQ(AudioService::Get().Starts(horn), 1) << "the first wave at 0.5 s";
    Frames(4);
    // Six frames of a quarter second hold three waves of 0.5 s. They bring 1 + 2 + 3 enemies but
    // three horns, one for each wave and not for each enemy.
    EXPECT_EQ(AudioService::Get().Starts(horn), 3);
    // A direct call spawns outside the wave's timer and so adds no horn.
    wave->SpawnOne();
    EXPECT_EQ(AudioService::Get().Starts(horn), 3);
}

}  // namespace
}  // namespace qv::test
