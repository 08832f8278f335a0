/*
 * Drives an Animator through its parameters alone and reads the outcome from its pose, with no
 * model or scene file. Tests set floats, integers, bools and triggers by name or hash, run frames,
 * and then inspect lean, bob, swing and death blend. The pose is worked out during a frame, so a
 * changed parameter shows in CurrentPose only after the next one. The fixture supplies one
 * animator with five declared parameters; tests about setup or naming build their own.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/VecAssert.h"

using namespace qv;
using Type = AnimatorParameterType;

namespace {

// The engine is declared below the constructor but is still ready in its body, because members are
// initialised before the body runs; creating the object depends on that.
class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() {
        GameObject* go = GameObject::Create("Unit");
        animator = go->AddComponent<Animator>();
        animator->AddParameter({"Speed", Type::Float, 0.f});
        // The default of -1 means that no work is selected; 0 and above are work ids, so a default
        // of 0 would start the unit swinging.
        animator->AddParameter({"Work", Type::Int, 0.f, -1});
        animator->AddParameter({"WorkSpeed", Type::Float, 1.f});
        animator->AddParameter({"Dead", Type::Bool});
        animator->AddParameter({"Attack", Type::Trigger});
    }
    // Each frame is 0.02 s, so 30 frames are 0.6 s and 40 are 0.8 s.
    void Frames(int n) { engine.RunFrames(n, 0.02f); }

    Engine engine;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, NamesAndHashesAddressTheSameParameter) {
    // The static_assert also holds the hash to being usable at compile time, so callers can keep
    // hashes as constants.
    static_assert(Animator::StringToHash("Speed") == Animator::StringToHash("Speed"));
    EXPECT_NE(Animator::StringToHash("Speed"), Animator::StringToHash("speed"));
    EXPECT_NE(Animator::StringToHash("Work"), Animator::StringToHash("WorkSpeed"));
    const int32_t speed = Animator::StringToHash("Speed");
    animator->SetFloat("Speed", 2.5f);
    EXPECT_EQ(animator->GetFloat(speed), 2.5f);
    animator->SetFloat(speed, 0.5f);
    EXPECT_EQ(animator->GetFloat("Speed"), 0.5f);
    animator->SetInteger("Work", 3);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Work")), 3);
    animator->SetBool("Dead", true);
    EXPECT_TRUE(animator->GetBool("Dead"));
}

TEST_F(AnimatorTest, DeclaredDefaultsApplyAndConfiguredListIsDeclaredOnCreate) {
    EXPECT_EQ(animator->GetInteger("Work"), -1);
    EXPECT_EQ(animator->GetFloat("WorkSpeed"), 1.f);
    // Here the parameter is added while the object is still inactive; its default must be in place
    // once the object is activated, and it must be declared once, not twice.
    GameObject* later = GameObject::CreateInactive("Later");
    auto* a = later->AddComponent<Animator>();
    a->AddParameter({"Move", Type::Float, 0.25f});
    later->SetActive(true);
    EXPECT_EQ(a->GetFloat("Move"), 0.25f);
    EXPECT_EQ(a->Parameters().size(), 1u);
}

TEST_F(AnimatorTest, UnknownNamesAndWrongTypesWarnOnceAndChangeNothing) {
    LogCapture log;
    // Warnings are limited per name, since such calls tend to come every frame. The misspelt name
    // gives one for two writes and a read, and the two wrong types add one each, which makes
    // three.
    animator->SetFloat("Sped", 1.f);
    animator->SetFloat("Sped", 2.f);
    EXPECT_EQ(animator->GetFloat("Sped"), 0.f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    animator->SetInteger("Speed", 4);  // a float parameter
    EXPECT_EQ(animator->GetFloat("Speed"), 0.f);
    animator->SetTrigger("Dead");  // a bool parameter
    EXPECT_FALSE(animator->GetBool("Dead"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_FALSE(animator->HasParameter("Sped"));
    EXPECT_TRUE(animator->HasParameter("Attack"));
    LogCapture duplicate;
    // Declaring a name again is an error even with another type, and the first declaration stays,
    // so the count remains five.
    animator->AddParameter({"Speed", Type::Int});
    EXPECT_EQ(duplicate.Count(LogLevel::Error), 1u);
    EXPECT_EQ(animator->Parameters().size(), 5u);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilConsumedOrReset) {
    animator->SetTrigger("Attack");
    // GetBool only looks at a trigger; reading it does not use it up.
    EXPECT_TRUE(animator->GetBool("Attack"));
    animator->ResetTrigger("Attack");
    EXPECT_FALSE(animator->GetBool("Attack"));
    // The pose driver consumes it at the end of the frame and swings once.
    animator->SetTrigger("Attack");
    Frames(1);
    EXPECT_FALSE(animator->GetBool("Attack"));
    EXPECT_GT(animator->CurrentPose().swingDegrees, 0.f);
    Frames(30);
    EXPECT_EQ(animator->CurrentPose().swingDegrees, 0.f) << "one swing, then rest";
    // A trigger nothing listens to stays set.
    animator->SetAttackParameter("");
    animator->SetTrigger("Attack");
    Frames(3);
    EXPECT_TRUE(animator->GetBool("Attack"));
    // ConsumeTrigger reports whether the trigger was set and clears it in the same call, so a
    // second call finds nothing.
    EXPECT_TRUE(animator->ConsumeTrigger(Animator::StringToHash("Attack")));
    EXPECT_FALSE(animator->ConsumeTrigger(Animator::StringToHash("Attack")));
}

TEST_F(AnimatorTest, SpeedBobsAndLeansTheBody) {
    Frames(5);
    EXPECT_EQ(animator->CurrentPose().leanDegrees, 0.f);
    EXPECT_EQ(animator->CurrentPose().bodyOffset, Vec3(0.f));
    animator->SetFloat("Speed", 0.5f);
    float highest = 0.f;
    // The bob goes up and down, so a single sample could fall on its low point; the highest of 30
    // frames is kept instead.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        highest = std::max(highest, animator->CurrentPose().bodyOffset.y);
    }
    EXPECT_GT(highest, 0.f);
    // Lean grows in proportion to speed over full speed. At 0.5 it is half the greatest lean, a
    // speed of 3 is clamped to the whole, and with full speed raised to 6 the same 3 is half
    // again.
    const float halfLean = animator->CurrentPose().leanDegrees;
    animator->SetFloat("Speed", 3.f);  // beyond full speed: clamped
    Frames(1);
    EXPECT_NEAR(animator->CurrentPose().leanDegrees, 2.f * halfLean, 1e-4f);
    animator->SetFullSpeed(6.f);
    Frames(1);
    EXPECT_NEAR(animator->CurrentPose().leanDegrees, halfLean, 1e-4f);
}

TEST_F(AnimatorTest, WorkSwingsWhileSelectedAndStopsAtMinusOne) {
    animator->SetInteger("Work", 0);
    float widest = 0.f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        widest = std::max(widest, animator->CurrentPose().swingDegrees);
    }
    EXPECT_GT(widest, 30.f);
    animator->SetInteger("Work", -1);
    // One frame at -1 is enough to return to rest; the swing is cut off, not finished.
    Frames(1);
    EXPECT_EQ(animator->CurrentPose().swingDegrees, 0.f);
    // The work speed parameter scales the rate: twice as fast reaches the same angle in half the frames.
    animator->SetFloat("WorkSpeed", 2.f);
    animator->SetInteger("Work", 1);
    Frames(5);
    const float fast = animator->CurrentPose().swingDegrees;
    // Work is deselected between the two runs so that the second starts from the beginning of a
    // swing. Then 5 frames at rate 2 and 10 frames at rate 1 both cover 0.2 s of swing time and
    // must give the same angle.
    animator->SetInteger("Work", -1);
    Frames(1);
    animator->SetFloat("WorkSpeed", 1.f);
    animator->SetInteger("Work", 1);
    Frames(10);
    EXPECT_NEAR(animator->CurrentPose().swingDegrees, fast, 1e-3f);
}

TEST_F(AnimatorTest, EachWorkAnimationIdSwingsItsOwnWay) {
    // The first axis has length 2 and is expected back as a unit vector. Id 7 is left out of the
    // list, so it falls back to the default swing of 70 degrees about X.
    animator->SetWorkSwings({{2, -50.f, {0.f, 2.f, 0.f}}, {3, 90.f, {0.f, 0.f, 1.f}}});
    animator->SetFloat("WorkSpeed", 2.f);
    const struct {
        int id;
        float widest;  // signed
        Vec3 axis;
    } cases[] = {{2, -50.f, {0.f, 1.f, 0.f}}, {3, 90.f, {0.f, 0.f, 1.f}}, {7, 70.f, {1.f, 0.f, 0.f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Resting first makes each case begin its swing from zero instead of carrying on from the
        // last one.
        animator->SetInteger("Work", -1);
        Frames(1);
        animator->SetInteger("Work", c.id);
        float widest = 0.f;
        for (int i = 0; i < 30; ++i) {  // 0.6 s: nearly two swings at three a second
            Frames(1);
            const float d = animator->CurrentPose().swingDegrees;
            // Sizes are compared but the signed value is kept, otherwise the -50 degree swing
            // would never register as the widest.
            if (std::fabs(d) > std::fabs(widest)) widest = d;
            if (d != 0.f) test::ExpectVecNear(animator->CurrentPose().swingAxis, c.axis);
        }
        EXPECT_NEAR(widest, c.widest, 0.5f);
    }
}

TEST_F(AnimatorTest, DeathLaysTheBodyDownAndStillsIt) {
    // Walking, working and attacking are all requested together with death, to show that death
    // overrides each of them.
    animator->SetFloat("Speed", 1.f);
    animator->SetInteger("Work", 0);
    animator->SetBool("Dead", true);
    animator->SetTrigger("Attack");
    Frames(40);
    const Pose& pose = animator->CurrentPose();
    EXPECT_EQ(pose.deathBlend, 1.f);
    EXPECT_EQ(pose.leanDegrees, 0.f);
    EXPECT_EQ(pose.swingDegrees, 0.f);
    // A full blend turns the body by 90 degrees, from upright to lying.
    EXPECT_NEAR(glm::degrees(glm::angle(pose.BodyRotation())), 90.f, 1e-3f);
    EXPECT_TRUE(animator->GetBool("Attack")) << "the dead do not attack";
    // Death is not final for the pose: clearing the bool blends the body back up.
    animator->SetBool("Dead", false);
    Frames(40);
    EXPECT_EQ(animator->CurrentPose().deathBlend, 0.f);
}

TEST_F(AnimatorTest, PoseParameterNamesAreConfigurable) {
    GameObject* go = GameObject::Create("Humanoid");
    auto* a = go->AddComponent<Animator>();
    a->AddParameter({"Move", Type::Float});
    a->AddParameter({"dead", Type::Bool});
    // The names are changed after the component is already active, so the animator has to follow
    // the new ones from the next frame on.
    a->SetSpeedParameter("Move");
    a->SetDeadParameter("dead");
    a->SetFloat("Move", 1.f);
    Frames(1);
    EXPECT_GT(a->CurrentPose().leanDegrees, 0.f);
    a->SetBool("dead", true);
    Frames(40);
    EXPECT_EQ(a->CurrentPose().deathBlend, 1.f);
}

}  // namespace
