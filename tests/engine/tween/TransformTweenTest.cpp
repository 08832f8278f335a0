/*
 * Checks transform tweens by running a real engine for a counted number of frames and reading the
 * transform back. A case creates a transform, starts a tween on it, steps time with Run and
 * compares position, rotation or scale at chosen moments. Where values in mid-flight matter the
 * ease is set to linear, so the share of time gone is also the share of the way gone. End values
 * are mostly compared exactly, because a finished tween has to land on its target and not merely
 * near it.
 */
#include <cmath>

#include "TweenFixture.h"
#include "engine/core/Random.h"

using namespace qv;
using namespace qv::test;

namespace {

using TransformTweenTest = TweenTest;

// Same orientation as a pure yaw, within a hundredth of a degree.
void ExpectYaw(const Quat& q, float yawDegrees) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, hence
    // the division by two in the limit. The absolute value is needed because q and -q are the same
    // orientation, which matters after a full turn.
    const float dot = std::fabs(glm::dot(glm::normalize(q), math::FromEuler(Vec3(0, yawDegrees, 0))));
    EXPECT_GT(dot, std::cos(glm::radians(0.01f) / 2.f) - 1e-7f) << "expected yaw " << yawDegrees;
}

TEST_F(TransformTweenTest, JumpHopsToTheEndPoint) {
    // Expected heights follow a parabola per hop. With three jumps, a tenth of the time is 0.3 of
    // the first hop, so the height is 4 * 0.3 * 0.7 = 0.84 of the power. Half the time is the
    // middle of the second hop, the peak. With two jumps, half the time is the landing between
    // hops, so the height is 0.
    struct Case {
        int jumps;
        float power;
        std::vector<std::pair<int, float>> heights;  // frame (of 10) -> expected hop height
    } cases[] = {
        {1, 2.f, {{5, 2.f}, {10, 0.f}}},
        {2, 1.5f, {{5, 0.f}, {10, 0.f}}},
        {3, 1.f, {{1, 0.84f}, {5, 1.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumps);
        Transform* t = NewTransform("item", Vec3(0, 1, 0));
        const Vec3 end(4, 1, 2);
        bool landed = false;
        Tween::Jump(t, end, c.power, c.jumps, 1.f).SetEase(Ease::Linear).OnComplete([&] { landed = true; });
        float highest = 0;
        for (int frame = 1; frame <= 10; ++frame) {
            Run(1);
            const Vec3 p = t->Position();
            const float f = frame / 10.f;
            ExpectVecNear(Vec3(p.x, 1.f, p.z), Vec3(4 * f, 1.f, 2 * f));  // straight line below the hops
            // Heights are measured from the start level y = 1, which the end point shares, so the
            // peak can be held against the power directly.
            highest = std::max(highest, p.y - 1.f);
            for (auto [at, h] : c.heights) {
                if (at == frame) {
                    EXPECT_NEAR(p.y - 1.f, h, 1e-4f) << "frame " << frame;
                }
            }
        }
        EXPECT_TRUE(landed);
        EXPECT_EQ(t->Position(), end);
        EXPECT_LE(highest, c.power + 1e-5f);
    }
}

TEST_F(TransformTweenTest, LocalJumpAndLocalMoveWorkInTheParentsSpace) {
    Transform* parent = NewTransform("parent", Vec3(10, 0, 0));
    parent->SetLocalEulerAngles(Vec3(0, 90, 0));
    Transform* child = NewTransform("child");
    child->SetParent(parent, false);
    Transform* other = NewTransform("other");
    other->SetParent(parent, false);
    Tween::LocalJump(child, Vec3(0, 0, 2), 1.f, 1, 0.4f);
    Tween::LocalMove(other, Vec3(1, 0, 0), 0.4f);
    Run(4);
    ExpectVecNear(child->LocalPosition(), Vec3(0, 0, 2));
    // The local offset (0, 0, 2) under a yaw of 90 becomes (2, 0, 0), and the parent's position
    // adds 10 on x.
    ExpectVecNear(child->Position(), Vec3(12, 0, 0));  // local +z turned by the parent's yaw
    ExpectVecNear(other->LocalPosition(), Vec3(1, 0, 0));
}

// The parent is raised by 5 and scaled by 2, so the local position behind world (3, 3, 3) is (1.5,
// -1, 1.5). A tween that wrote the world target into the local position would end elsewhere.
TEST_F(TransformTweenTest, WorldMoveOfAChildLandsOnTheWorldPoint) {
    Transform* parent = NewTransform("parent", Vec3(0, 5, 0));
    parent->SetLocalScale(Vec3(2.f));
    Transform* child = NewTransform("child");
    child->SetParent(parent, true);
    Tween::Move(child, Vec3(3, 3, 3), 0.5f);
    Run(5);
    ExpectVecNear(child->Position(), Vec3(3, 3, 3));
}

TEST_F(TransformTweenTest, ShortestPathRotationCrossesZero) {
    Transform* t = NewTransform();
    t->SetEulerAngles(Vec3(0, 350, 0));
    // From 350 to 10 is 20 degrees through zero but 340 the other way, so halfway must read 360,
    // which is yaw 0.
    Tween::Rotate(t, Vec3(0, 10, 0), 1.f).SetEase(Ease::Linear);
    Run(5);
    ExpectYaw(t->Rotation(), 0.f);  // not 180: the short way round
    Run(5);
    ExpectYaw(t->Rotation(), 10.f);
}

// A whole number of turns ends in the orientation it began with, so the end alone cannot tell a
// turn from standing still. The samples at a quarter and half of the time do: 720 degrees gives
// 180 and then 360, seen as 0.
TEST_F(TransformTweenTest, FullTurns) {
    struct Case {
        const char* name;
        Vec3 end;
        RotateMode mode;
        bool relative;
        float quarter, half;  // yaw at 0.25 and 0.5 of the time
    } cases[] = {
        {"relative 360, shortest-path mode", {0, 360, 0}, RotateMode::Fast, true, 90.f, 180.f},
        {"absolute 720 beyond 360", {0, 720, 0}, RotateMode::FastBeyond360, false, 180.f, 0.f},
        {"absolute 720 shortest: no turn", {0, 720, 0}, RotateMode::Fast, false, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = NewTransform();
        Tween::LocalRotate(t, c.end, 1.f, c.mode).SetRelative(c.relative).SetEase(Ease::Linear);
        // Steps of 0.01 reach 0.25 seconds after 25 frames, a moment the default step of 0.1 would
        // jump over.
        Run(25, 0.01f);
        ExpectYaw(t->LocalRotation(), c.quarter);
        Run(25, 0.01f);
        ExpectYaw(t->LocalRotation(), c.half);
        Run(50, 0.01f);
        ExpectYaw(t->LocalRotation(), 0.f);
    }
}

TEST_F(TransformTweenTest, ScaleVectorUniformAndRelativeMoves) {
    Transform* a = NewTransform("a");
    Transform* b = NewTransform("b", Vec3(1, 2, 3));
    Tween::Scale(a, Vec3(1.3f, 0.8f, 1.f), 0.5f);
    Tween::Scale(b, 0.5f, 0.5f);
    // Runs beside the scale tween on the same transform, and neither may disturb the other. The
    // end is the start plus the offset: (1, 2 + 150, 3).
    Tween::LocalMove(b, Vec3(0, 150, 0), 0.5f).SetRelative();
    Run(5);
    EXPECT_EQ(a->LocalScale(), Vec3(1.3f, 0.8f, 1.f));
    EXPECT_EQ(b->LocalScale(), Vec3(0.5f));
    EXPECT_EQ(b->LocalPosition(), Vec3(1, 152, 3));
}

TEST_F(TransformTweenTest, SnappingRoundsPositions) {
    Transform* t = NewTransform();
    Tween::Move(t, Vec3(10, 0, 0), 1.f).SetSnapping(true).SetEase(Ease::Linear);
    // Three frames of 0.1 give x = 3. The shorter frame below brings the time to 0.35 and the
    // unrounded x to 3.5.
    Run(3);
    EXPECT_EQ(t->Position(), Vec3(3, 0, 0));
    Run(1, 0.05f);
    EXPECT_EQ(t->Position(), Vec3(4, 0, 0));  // 3.5 rounds up
}

TEST_F(TransformTweenTest, PunchSwingsAndReturnsExactly) {
    for (float elasticity : {1.f, 0.f}) {
        SCOPED_TRACE(elasticity);
        Transform* t = NewTransform();
        t->SetLocalScale(Vec3(1.f));
        // A punch of 0.7 on a scale of 1 may reach 1.7 at most. Elasticity decides how far it
        // swings to the other side: clearly below 0.8 for 1, not below the start for 0.
        Tween::PunchScale(t, Vec3(0.7f), 0.3f, {.elasticity = elasticity}).SetEase(Ease::Linear);
        float lo = 1.f, hi = 1.f;
        for (int i = 0; i < 30; ++i) {
            Run(1, 0.01f);
            lo = std::min(lo, t->LocalScale().x);
            hi = std::max(hi, t->LocalScale().x);
        }
        EXPECT_EQ(t->LocalScale(), Vec3(1.f));
        EXPECT_GT(hi, 1.3f);
        EXPECT_LE(hi, 1.7f + 1e-5f);
        if (elasticity == 0.f) {
            EXPECT_GE(lo, 1.f - 1e-5f);  // never swings back past the start
        } else {
            EXPECT_LT(lo, 0.8f);
        }
    }
}

TEST_F(TransformTweenTest, ShakeStaysWithinStrengthAndReturns) {
    const Vec3 strength(0.5f, 0.2f, 0.f);
    std::vector<Vec3> runs[2];
    for (int pass = 0; pass < 2; ++pass) {
        // Seeding again in each pass gives both shakes the same random numbers, which the
        // comparison of the two recorded paths relies on.
        Random::InitState(42);
        Transform* t = NewTransform("shaken", Vec3(1, 1, 1));
        Tween::ShakePosition(t, strength, 0.5f).SetEase(Ease::Linear);
        for (int i = 0; i < 50; ++i) {
            Run(1, 0.01f);
            const Vec3 d = t->LocalPosition() - Vec3(1.f);
            EXPECT_LE(std::fabs(d.x), strength.x + 1e-5f);
            EXPECT_LE(std::fabs(d.y), strength.y + 1e-5f);
            // An axis with zero strength must not move at all, so this is an exact comparison.
            EXPECT_EQ(d.z, 0.f);
            runs[pass].push_back(t->LocalPosition());
        }
        EXPECT_EQ(t->LocalPosition(), Vec3(1.f));
    }
    EXPECT_EQ(runs[0], runs[1]);  // the seeded source fixes the path
    // Guards against an empty success: a shake that did nothing would meet the limits, the return
    // and the repeatability above.
    float moved = 0;
    for (const Vec3& p : runs[0]) moved = std::max(moved, glm::length(p - Vec3(1.f)));
    EXPECT_GT(moved, 0.1f);
}

TEST_F(TransformTweenTest, FullRandomShakeOfScaleFadesOut) {
    Transform* t = NewTransform();
    Tween::ShakeScale(t, Vec3(0.4f), 1.f, {.fullRandomness = true}).SetEase(Ease::Linear);
    // Largest offsets in the first 30 and the last 20 of 100 frames. The frames between are left
    // out, so the two windows are far enough apart to show the fading.
    float early = 0, late = 0;
    for (int i = 0; i < 100; ++i) {
        Run(1, 0.01f);
        const float d = glm::length(t->LocalScale() - Vec3(1.f));
        if (i < 30) early = std::max(early, d);
        if (i >= 80) late = std::max(late, d);
    }
    EXPECT_GT(early, late);
    EXPECT_EQ(t->LocalScale(), Vec3(1.f));
}

}  // namespace
