/*
 * Steps an Engine by fixed frame times and checks where a FollowCamera puts its transform: at the
 * target plus the offset to begin with, eased towards it after a move, and left in place once the
 * target is destroyed. The tests move the target first and then run frames, in which the camera
 * catches up.
 */
#include "engine/core/FollowCamera.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/VecAssert.h"

namespace qv {
namespace {

using test::ExpectVecNear;

class FollowCameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        target = GameObject::Create("Player");
        target->transform()->SetPosition({2, 0, 3});
        GameObject* cam = GameObject::Create("Camera");
        follow = cam->AddComponent<FollowCamera>();
        follow->SetTarget(target->transform());
        follow->SetOffset({0, 10, -8});
    }
    Vec3 CameraPosition() const { return follow->transform()->Position(); }

    Engine engine;
    GameObject* target = nullptr;
    FollowCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, StartsOnTheTargetLookingAlongTheOffset) {
    engine.Frame(0.02f);
    // Target {2, 0, 3} plus offset {0, 10, -8}, reached in the first frame without easing.
    ExpectVecNear(CameraPosition(), {2, 10, -5}, 1e-5f);
    const Vec3 forward = follow->transform()->Forward();
    ExpectVecNear(forward, glm::normalize(Vec3(0, -10, 8)), 1e-5f);
}

TEST_F(FollowCameraTest, EasesTowardsAMovedTargetAtTheSameRateWhateverTheFrameRate) {
    follow->SetSmoothTime(0.5f);
    engine.Frame(0.02f);
    target->transform()->SetPosition({12, 0, 3});
    // Half a second in 25 frames, then in 5.
    for (int i = 0; i < 25; ++i) engine.Frame(0.02f);
    // The x after 25 frames of 0.02 s; 5 frames of 0.1 s must arrive at the same place.
    const float coarse = CameraPosition().x;
    target->transform()->SetPosition({2, 0, 3});
    // Puts the camera back at x = 2; otherwise the second run would start from about 8.3.
    follow->SnapToTarget();
    target->transform()->SetPosition({12, 0, 3});
    for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
    EXPECT_NEAR(CameraPosition().x, coarse, 1e-3f);
    // One smoothing time covers 1 - 1/e of the way.
    EXPECT_NEAR(coarse, 2 + 10 * (1 - std::exp(-1.f)), 1e-3f);
}

TEST_F(FollowCameraTest, ZeroSmoothingFollowsRigidlyAndALostTargetLeavesTheCamera) {
    follow->SetSmoothTime(0);
    engine.Frame(0.02f);
    target->transform()->SetPosition({-4, 1, 0});
    engine.Frame(0.02f);
    ExpectVecNear(CameraPosition(), {-4, 11, -8}, 1e-5f);
    Object::Destroy(target);
    // With the target gone there is no new position to follow, so the camera must keep {-4, 11,
    // -8}, and Target() must read as null rather than dangle.
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_EQ(follow->Target(), nullptr);
    ExpectVecNear(CameraPosition(), {-4, 11, -8}, 1e-5f);
}

}  // namespace
}  // namespace qv
