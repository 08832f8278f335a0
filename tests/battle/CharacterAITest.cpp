// The state machine of battle units, each case in a small field with a real navigation mesh.
#include <gtest/gtest.h>

#include <set>

#include "battle/units/PatrolState.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "tests/battle/BattleFixture.h"

namespace qv::test {
namespace {

using CharacterAITest = BattleTest;

// The first frame both enters Idle and runs its update, so it already counts 0.25 s. Four frames
// make exactly 1 s, which is not enough because the rest must last longer than that; the fifth
// brings the timer to 1.25 s and Patrol begins.
TEST_F(CharacterAITest, IdleRestsForMoreThanOneSecondThenPatrols) {
    CharacterAI* unit = Unit("Soldier", Vec3(0.f), 0, Data());
    Frames(1);  // first frame: Idle entered (its update runs the same frame)
    ASSERT_TRUE(In(unit, StateType::Idle));
    EXPECT_EQ(Speed(unit), 0.f);
    Frames(3);  // timer at exactly 1 s
    EXPECT_TRUE(In(unit, StateType::Idle)) << StateName(unit);
    Frames(1);
    EXPECT_TRUE(In(unit, StateType::Patrol)) << StateName(unit);
    EXPECT_EQ(Speed(unit), 1.f) << "walk_speed";
}

// OnEnter is called directly and no frame runs between draws, so the unit stands still and dest
// minus its position is the bare offset. Standing at x 20 keeps the reachable points, x 15 to 24
// and z -5 to 4, on the ground. With 400 draws from the fixture's fixed seed, a value missing from
// the sets means a wrong range, not bad luck.
TEST_F(CharacterAITest, PatrolOffsetsRunFromMinusFiveToFourOnBothAxes) {
    CharacterAI* unit = Unit("Soldier", Vec3(20.f, 0.f, 0.f), 0, Data(), false);
    Frames(1);
    auto& patrol = static_cast<PatrolState&>(*unit->states.at(StateType::Patrol));
    std::set<int> xs, zs;
    for (int i = 0; i < 400; ++i) {
        patrol.OnEnter();
        const Vec3 offset = patrol.dest - At(unit);
        xs.insert(static_cast<int>(std::lround(offset.x)));
        zs.insert(static_cast<int>(std::lround(offset.z)));
        EXPECT_EQ(offset.y, 0.f);
    }
    // Ten values with no 5 among them: the upper bound of the draw is exclusive.
    const std::set<int> all = {-5, -4, -3, -2, -1, 0, 1, 2, 3, 4};
    EXPECT_EQ(xs, all);
    EXPECT_EQ(zs, all);
}

TEST_F(CharacterAITest, PatrolReachingItsPointIdlesAndATargetSendsItThroughIdleIntoChase) {
    CharacterAI* unit = Unit("Soldier", Vec3(0.f), 0, Data(100.f, 10, 1.f, 3.f), false);
    Frames(1);
    unit->work = true;
    unit->TransionState(StateType::Patrol);
    // The farthest point is about 7.1 away (5 on both axes), under 3 s of walking at speed 3, so
    // ten seconds leave ample room. RunUntil tests before each frame and so stops right after the
    // one that entered Idle, with dest still naming the point just reached.
    ASSERT_TRUE(RunUntil([&] { return In(unit, StateType::Idle); }, 10.f)) << StateName(unit);
    const auto& patrol = static_cast<PatrolState&>(*unit->states.at(StateType::Patrol));
    EXPECT_LT(CharacterAI::Horizontal(At(unit), patrol.dest), PatrolState::kArrival);

    // A target far out of scan range, set by hand: the patrol update sees it at once.
    unit->TransionState(StateType::Patrol);
    unit->model->target.Reset(Post("Far", Vec3(45.f, 0.f, 0.f), 1, Data()));
    Frames(1);
    EXPECT_TRUE(In(unit, StateType::Chase)) << StateName(unit);
    EXPECT_EQ(Speed(unit), 9.f) << "three times walk_speed";
}

// Chasing: dropped beyond 50 (horizontally: height does not count), attacked below attack_radius.
TEST_F(CharacterAITest, ChaseDropsTargetsBeyondFiftyAndAttacksOnlyBelowTheRadius) {
    struct Case {
        Vec3 target;
        const char* after;
        bool keepsTarget;
    };
    // Both limits are strict and measured on x and z alone. At exactly 50 the target is kept and
    // at exactly 2 there is no attack yet. (30, 40.01) is about 50.008 away and dropped, while
    // (49.9, 30 up) is kept although the straight line is over 58. (1.2, 1.6) is exactly 2 away;
    // with z at 1.59 it is about 1.99, and the attack starts despite the height of 5.
    const Case cases[] = {
        {Vec3(50.f, 0.f, 0.f), "Chase", true},   {Vec3(50.01f, 0.f, 0.f), "Idle", false},
        {Vec3(49.9f, 30.f, 0.f), "Chase", true}, {Vec3(30.f, 0.f, 40.01f), "Idle", false},
        {Vec3(2.f, 0.f, 0.f), "Chase", true},    {Vec3(1.99f, 0.f, 0.f), "Attack", true},
        {Vec3(1.2f, 0.f, 1.6f), "Chase", true},  {Vec3(1.2f, 5.f, 1.59f), "Attack", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "target at " << c.target.x << ", " << c.target.y << ", " << c.target.z);
        CharacterAI* unit = Unit("Soldier", Vec3(0.f), 0, Data(100.f, 10, 2.f), false);
        Frames(1);
        unit->transform()->SetPosition(Vec3(0.f));  // exactly, whatever the crowd wrote
        CharacterModel* target = Post("Target", c.target, 1, Data());
        unit->model->target.Reset(target);
        unit->TransionState(StateType::Chase);
        // Switched on only once target and state are set, so the single frame below is the chase's
        // first update and no earlier scan or timer has interfered.
        unit->work = true;
        Frames(1);
        EXPECT_STREQ(StateName(unit), c.after);
        EXPECT_EQ(unit->model->target.get() == target, c.keepsTarget);
        // The field is emptied after each case, so that a scan in the next one cannot find a
        // leftover target.
        Object::Destroy(unit->gameObject());
        Object::Destroy(target->gameObject());
        Frames(1);
    }
}

TEST_F(CharacterAITest, ATargetAtZeroHealthIsDroppedByTheChaseAndNeverTakenByAScan) {
    CharacterAI* unit = Unit("Soldier", Vec3(0.f), 0, Data(), false);
    Frames(1);
    CharacterModel* corpse = Post("Corpse", Vec3(5.f, 0.f, 0.f), 1, Data());
    // Health is written directly, without a hit or GoDead, so health alone has to mark the target
    // as dead. At 0.01 the same post, in the same place, is accepted again.
    corpse->healthy = 0.f;
    unit->model->target.Reset(corpse);
    unit->TransionState(StateType::Chase);
    unit->work = true;
    Frames(1);
    EXPECT_TRUE(In(unit, StateType::Idle)) << StateName(unit);
    EXPECT_FALSE(unit->model->target);
    EXPECT_FALSE(unit->FoundTarget());
    EXPECT_FALSE(unit->model->target);
    corpse->healthy = 0.01f;
    EXPECT_TRUE(unit->FoundTarget());
    EXPECT_EQ(unit->model->target.get(), corpse);
}

// The hit falls on entry into Attack, not on its updates: health goes from 100 to 93 and stays
// there through the next two frames, until the attack ends and a new entry takes it to 86.
TEST_F(CharacterAITest, AnAttackDealsItsDamageOnceOnEachEntry) {
    CharacterAI* unit = Unit("Soldier", Vec3(0.f), 0, Data(100.f, 7, 2.f), false);
    Frames(1);
    CharacterModel* target = Post("Target", Vec3(1.f, 0.f, 0.f), 1, Data(100.f));
    unit->model->target.Reset(target);
    unit->TransionState(StateType::Chase);
    unit->work = true;
    Frames(1);
    ASSERT_TRUE(In(unit, StateType::Attack)) << StateName(unit);
    EXPECT_EQ(target->healthy, 93.f);
    EXPECT_EQ(target->target.get(), unit->model.get()) << "the target turns on its attacker";
    EXPECT_EQ(Speed(unit), 0.f);
    EXPECT_GT(unit->model->animator->CurrentPose().swingDegrees, 0.f) << "the \"attack\" trigger swings";
    Frames(1);  // 0.25 s
    EXPECT_EQ(target->healthy, 93.f);
    Frames(1);  // 0.5 s: not yet more than half a second
    EXPECT_TRUE(In(unit, StateType::Attack)) << StateName(unit);
    Frames(1);  // back to the chase, and in reach again at once
    // Either state is accepted, because the chase may attack again within this frame or in the
    // next one. The check after the next frame holds both ways: there has been exactly one more
    // entry, and a fresh attack has not yet lasted its half second.
    EXPECT_TRUE(In(unit, StateType::Chase) || In(unit, StateType::Attack)) << StateName(unit);
    Frames(1);
    EXPECT_EQ(target->healthy, 86.f);
}

TEST_F(CharacterAITest, DeathAndEveryLaterHitRestartTheTenSecondsBeforeRemoval) {
    CharacterAI* unit = Unit("Soldier", Vec3(0.f), 0, Data(20.f), true);
    CharacterModel* enemy = Post("Enemy", Vec3(40.f, 0.f, 0.f), 1, Data());
    Frames(1);
    // The Ref reads as empty once the object is removed, while the plain unit pointer would
    // dangle; from here on it answers whether the body is still there.
    Ref<GameObject> body(unit->gameObject());
    unit->model->GetHit(25, enemy);
    ASSERT_TRUE(In(unit, StateType::Dead));
    EXPECT_TRUE(unit->model->animator->GetBool(CharacterAI::kDeadHash));
    EXPECT_EQ(Speed(unit), 0.f);
    Frames(24);                     // 6 s
    unit->model->GetHit(1, enemy);  // hit while dead: Dead again, timer from 0
    EXPECT_TRUE(In(unit, StateType::Dead));
    EXPECT_TRUE(unit->model->animator->GetBool(CharacterAI::kDeadHash));
    // Had the second hit not restarted the timer, the body would have gone 4 s into this wait. At
    // exactly 10 s it is still there, and the next frame, at 10.25 s, removes it.
    Frames(40);  // exactly 10 s since the last entry
    ASSERT_TRUE(body) << "removed only after more than 10 s";
    Frames(1);
    EXPECT_FALSE(body);
}

// With work off, neither the soldier three units away nor the house becomes a target, and 5 s pass
// without the patrol that is due after one. Death still arrives, since GetHit changes the state
// itself, but the removal timer does not run: 15 s later the body remains.
TEST_F(CharacterAITest, AUnitThatDoesNotWorkStaysIdleButStillDiesAndIsNeverRemoved) {
    CharacterAI* unit = Unit("Statue", Vec3(3.f, 0.f, 0.f), 1, Data(30.f), false);
    Post("Soldier", Vec3(6.f, 0.f, 0.f), 0, Data());
    House(Vec3(20.f, 0.f, 0.f), Data(500.f));
    Frames(20);
    EXPECT_TRUE(In(unit, StateType::Idle)) << StateName(unit);
    EXPECT_FALSE(unit->model->target) << "no scans either";
    EXPECT_NEAR(At(unit).x, 3.f, 1e-4f);
    Ref<GameObject> body(unit->gameObject());
    unit->model->GetHit(30, nullptr);
    EXPECT_TRUE(In(unit, StateType::Dead));
    Frames(60);
    EXPECT_TRUE(body);
}

// The fallback has the last word on speed within a frame: Idle's own speed is 0, yet 1.5 times 3
// is what remains. Clearing the target by hand shows that the house is assigned anew and not just
// once at the start.
TEST_F(CharacterAITest, AnEnemyAloneFallsBackOnTheHouseEveryFrameAtThreeTimesItsWalkSpeed) {
    House(Vec3(50.f, 0.f, 0.f), Data(500.f));  // beyond the scan's reach
    CharacterAI* enemy = Unit("Raider", Vec3(0.f), 1, Data(100.f, 10, 1.f, 1.5f));
    Frames(1);
    EXPECT_TRUE(In(enemy, StateType::Idle));
    ASSERT_TRUE(enemy->model->target);
    EXPECT_EQ(enemy->model->target.get(), PlayerHouse::Get()->model.get());
    EXPECT_EQ(Speed(enemy), 4.5f) << "even while Idle";
    enemy->model->target.Reset();
    Frames(1);
    EXPECT_EQ(enemy->model->target.get(), PlayerHouse::Get()->model.get());
}

// The counterpart of the case above: here the scan itself finds the house, so the fallback does
// not step in and Idle's speed stands. Patrol comes on the fifth frame at 1.25 s, and the sixth is
// its first update, which sees the target.
TEST_F(CharacterAITest, WithTheHouseInReachTheScanKeepsItAndTheStatesOwnSpeedApplies) {
    PlayerHouse* house = House(Vec3(20.f, 0.f, 0.f), Data(500.f));
    CharacterAI* enemy = Unit("Raider", Vec3(0.f), 1, Data(100.f, 10, 1.f, 1.5f));
    Frames(1);
    EXPECT_EQ(enemy->model->target.get(), house->model.get());
    EXPECT_EQ(Speed(enemy), 0.f) << "Idle's speed";
    Frames(5);  // into Patrol, whose first update goes on to Chase
    EXPECT_TRUE(In(enemy, StateType::Chase)) << StateName(enemy);
    EXPECT_EQ(enemy->model->target.get(), house->model.get());
    EXPECT_EQ(Speed(enemy), 4.5f) << "the chase's speed";
}

// Scans run while aimed at the house, and the first living unit of another team that the query returns
// wins (here the defender, whose collider comes before the house's); a unit target is kept.
TEST_F(CharacterAITest, AnEnemyAimedAtTheHouseTakesADefenderAndThenKeepsIt) {
    CharacterModel* soldier = Post("Soldier", Vec3(8.f, 0.f, 0.f), 0, Data());
    PlayerHouse* house = House(Vec3(20.f, 0.f, 0.f), Data(500.f));
    CharacterAI* enemy = Unit("Raider", Vec3(0.f), 1, Data(), false);
    Frames(1);
    enemy->model->target = house->model;
    enemy->work = true;
    Frames(1);
    EXPECT_EQ(enemy->model->target.get(), soldier);
    // Nearer than the current target, yet ignored: distance does not decide, and an enemy that has
    // a unit as its target stops looking for others.
    Post("Closer", Vec3(2.f, 0.f, 0.f), 0, Data());
    Frames(1);
    EXPECT_EQ(enemy->model->target.get(), soldier);
}

TEST_F(CharacterAITest, ASoldierWhoseTargetDiesIsIdleOnItsNextChaseUpdateAndScansAgain) {
    CharacterAI* soldier = Unit("Soldier", Vec3(0.f), 0, Data(100.f, 10, 1.f));
    CharacterModel* first = Post("First", Vec3(10.f, 0.f, 0.f), 1, Data());
    Frames(1);
    ASSERT_EQ(soldier->model->target.get(), first);
    soldier->TransionState(StateType::Chase);
    Frames(1);
    ASSERT_TRUE(In(soldier, StateType::Chase));
    first->GoDead();
    // Created after the first one's death, so no earlier scan could have picked it. Finding it in
    // the same frame means that the scan runs after the state's update has dropped the dead
    // target.
    CharacterModel* second = Post("Second", Vec3(0.f, 0.f, 8.f), 1, Data());
    Frames(1);
    EXPECT_TRUE(In(soldier, StateType::Idle)) << StateName(soldier);
    EXPECT_EQ(soldier->model->target.get(), second) << "the same frame's scan found the next one";
}

TEST_F(CharacterAITest, ATargetWhoseObjectIsGoneReadsAsNoneAndIsDropped) {
    CharacterAI* soldier = Unit("Soldier", Vec3(0.f), 0, Data());
    CharacterModel* enemy = Post("Enemy", Vec3(35.f, 0.f, 0.f), 1, Data());
    Frames(1);
    soldier->model->target.Reset(enemy);
    soldier->TransionState(StateType::Chase);
    Frames(1);
    Object::Destroy(enemy->gameObject());
    Frames(1);
    EXPECT_TRUE(In(soldier, StateType::Idle)) << StateName(soldier);
    EXPECT_FALSE(soldier->model->target);
}

// The blow lands before the frame that would enter Idle, and that first entry must not overwrite
// Dead. Ten damage on ten health also shows that reaching zero exactly is fatal.
TEST_F(CharacterAITest, AUnitKilledBeforeItsFirstFrameStaysDead) {
    CharacterAI* unit = Unit("Soldier", Vec3(0.f), 0, Data(10.f));
    unit->model->GetHit(10, nullptr);
    Frames(1);
    EXPECT_TRUE(In(unit, StateType::Dead)) << StateName(unit);
}

// A dead enemy whose target is gone is aimed at the house again, which raises its speed: its body stays.
TEST_F(CharacterAITest, ADeadEnemyDoesNotSlideOnAlongItsLastPath) {
    House(Vec3(40.f, 0.f, 0.f), Data(500.f));  // out of the scan's reach, within the chase's
    CharacterAI* enemy = Unit("Raider", Vec3(0.f), 1, Data(10.f, 10, 1.f, 2.f));
    Frames(8);  // running for the house
    ASSERT_TRUE(In(enemy, StateType::Chase)) << StateName(enemy);
    // The hit turns the enemy on this post, which is then destroyed, so the dead unit is left
    // without a target and the fallback aims it at the house again. Forty units away, the post is
    // also no use to a scan.
    CharacterModel* killer = Post("Killer", At(enemy) + Vec3(0.f, 0.f, 40.f), 0, Data());
    enemy->model->GetHit(10, killer);
    Object::Destroy(killer->gameObject());
    Frames(2);
    ASSERT_EQ(Speed(enemy), 6.f) << "aimed at the house again";
    const Vec3 lying = At(enemy);
    // Three seconds at speed 6 would carry a sliding body up to 18 units, and they end well before
    // the ten seconds after which it is removed.
    Frames(12);
    EXPECT_LT(CharacterAI::Horizontal(At(enemy), lying), 0.05f);
}

TEST_F(CharacterAITest, TimersStandStillAtTimeScaleZero) {
    CharacterAI* unit = Unit("Soldier", Vec3(0.f), 0, Data());
    Frames(1);
    Time::SetTimeScale(0.f);
    // Forty frames add nothing, so the timer still holds the 0.25 s of the first frame. Four more
    // at normal scale bring it to 1.25 s, just past the limit.
    Frames(40);
    EXPECT_TRUE(In(unit, StateType::Idle));
    Time::SetTimeScale(1.f);
    Frames(4);
    EXPECT_TRUE(In(unit, StateType::Patrol)) << StateName(unit);
}

}  // namespace
}  // namespace qv::test
