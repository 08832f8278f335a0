// Health and hits of a battle unit's model.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/units/CharacterModel.h"
#include "battle/units/SoliderData.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "tests/battle/BattleFixture.h"

namespace qv::test {
namespace {

using CharacterModelTest = BattleTest;

// Exercises how a unit loses health and dies, both through GetHit and through the direct GoDead.
// Units come from the fixture's Post and Unit helpers, and the tests watch them through the
// healthy field, the onDie event, the log and the audio service's start count. A hit stops at zero
// health, reports whether the unit is dead afterwards and makes the attacker the unit's target.
// The death event repeats for hits on a dead unit, while the fall sound starts once per unit.
TEST_F(CharacterModelTest, AHitTurnsTheUnitOnItsAttackerAndReportsTheBlowThatDrivesHealthToZero) {
    struct Case {
        float before;
        int damage;
        float after;
        bool killed;
    };
    const Case cases[] = {
        {100.f, 10, 90.f, false}, {10.5f, 10, 0.5f, false},
        {10.f, 10, 0.f, true},    {0.5f, 10, 0.f, true},  // never below zero
        {0.f, 10, 0.f, true},                             // a hit on a dead unit kills it again
        {5.f, 0, 5.f, false},
    };
    CharacterModel* attacker = Post("Attacker", Vec3(0.f), 1, Data());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " hit by " << c.damage);
        CharacterModel* unit = Post("Unit", Vec3(2.f, 0.f, 0.f), 0, Data());
        // Written straight into the field, so a case can start from a fraction or from zero: 10.5
        // minus 10 leaves exactly 0.5, which a float holds without rounding.
        unit->healthy = c.before;
        int deaths = 0;
        unit->onDie.Subscribe([&deaths] { ++deaths; });
        EXPECT_EQ(unit->GetHit(c.damage, attacker), c.killed);
        EXPECT_EQ(unit->healthy, c.after);
        EXPECT_EQ(unit->IsDead(), c.after <= 0.f);
        EXPECT_EQ(deaths, c.killed ? 1 : 0);
        EXPECT_EQ(unit->target.get(), attacker);
    }
}

TEST_F(CharacterModelTest, StartsAtItsModelsHealthAndGoDeadKillsIt) {
    CharacterModel* unit = Post("Unit", Vec3(0.f), 0, Data(75.f));
    EXPECT_EQ(unit->healthy, 75.f);
    int deaths = 0;
    unit->onDie.Subscribe([&deaths] { ++deaths; });
    unit->GoDead();
    EXPECT_EQ(unit->healthy, 0.f);
    EXPECT_EQ(deaths, 1);
}

TEST_F(CharacterModelTest, AUnitWithoutModelDataLogsAndStaysIdleWithoutCrashing) {
    LogCapture log;
    CharacterAI* unit = Unit("Blank", Vec3(0.f), 1, nullptr);
    // Twenty frames give the unit time to act or drift; it must still be at the origin, in Idle.
    Frames(20);
    EXPECT_TRUE(log.Contains("no model (SoliderData)"));
    EXPECT_TRUE(log.Contains("the unit stays idle"));
    EXPECT_TRUE(In(unit, StateType::Idle));
    EXPECT_FLOAT_EQ(At(unit).x, 0.f);
    EXPECT_FLOAT_EQ(At(unit).z, 0.f);
}

TEST_F(CharacterModelTest, AFallIsHeardOnceWhateverHitsTheFallenAfterwards) {
    auto* cry = Assets::Create<SoundEffect>();
    // No minimum interval and 16 voices, so a second start would be counted instead of being held
    // back by the sound's own limits.
    cry->SetMinInterval(0.f);
    cry->SetMaxVoices(16);
    cry->SetLayers({ToneLayer{.frequency = 440, .duration = 0.2f}});
    SoliderData* data = Data(20.f);
    data->die_sound = cry;
    CharacterModel* unit = Post("Unit", Vec3(0.f), 0, data);
    unit->GetHit(10, nullptr);
    EXPECT_EQ(AudioService::Get().Starts(cry), 0);
    // 20 health less 10 and 10 again reaches zero, so the cry starts on this hit and not on the
    // one before.
    unit->GetHit(10, nullptr);
    EXPECT_EQ(AudioService::Get().Starts(cry), 1);
    unit->GetHit(10, nullptr);
    unit->GoDead();
    EXPECT_EQ(AudioService::Get().Starts(cry), 1) << "the fallen fall once";
    GameObject* eye = GameObject::Create("Eye");
    eye->AddComponent<Camera>();
    eye->transform()->SetPosition(Vec3(0.f, 10.f, -10.f));
    eye->transform()->LookAt(Vec3(0.f));
    Post("Other", Vec3(3.f, 0.f, 0.f), 0, data)->GoDead();
    EXPECT_EQ(AudioService::Get().Starts(cry), 2);
    EXPECT_GT(std::abs(AudioService::Get().LastPan(cry)), 0.05f) << "heard off to the side where it fell";
    EXPECT_EQ(AudioService::Get().LastPan(cry), AudioService::PanOf(Vec3(3.f, 0.f, 0.f)));
}

}  // namespace
}  // namespace qv::test
