// The player walks the real town (level 1, booted through the boot scene) with scripted drags of the
// floating joystick: across the square, into the garden wall, and stops on release.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "apps/quorvia/GameSession.h"
#include "engine/core/Content.h"

#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/FollowCamera.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/actors/UIJoystick.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

constexpr Vec2 kTouch{640.f, 200.f};

class TownWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::TownTest::WaitForTown(s));  // and settled on the ground
        player = s.Find("Player");
        mover = player->GetComponent<QuorviaMover>();
        body = player->GetComponent<RigidBody>();
        joystick = s.Get<UIJoystick>("UI/Joystick");
        ASSERT_NE(mover, nullptr);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(joystick, nullptr);
    }

    Vec3 Position() const { return player->transform()->Position(); }
    Vec3 Horizontal(Vec3 v) const { return Vec3(v.x, 0.f, v.z); }

    test::Scenario s;
    GameObject* player = nullptr;
    QuorviaMover* mover = nullptr;
    RigidBody* body = nullptr;
    UIJoystick* joystick = nullptr;
};

TEST_F(TownWalk, DragsWalkThePlayerIntoAWallAndReleaseStopsIt) {
    const Vec3 start = Position();
    EXPECT_NEAR(start.y, 0.f, 0.05f) << "stands on the ground";
    EXPECT_TRUE(mover->IsInteractable());

    // Touch anywhere: the joystick jumps under the finger.
    s.Press(kTouch);
    s.Step();
    EXPECT_NEAR(joystick->transform()->Position().x, kTouch.x, 1e-3f);
    EXPECT_NEAR(joystick->transform()->Position().y, kTouch.y, 1e-3f);

    // Full deflection to the right walks east at the side speed.
    s.DragTo(kTouch + Vec2(120.f, 0.f));
    s.Step();
    EXPECT_NEAR(joystick->KnobTransform()->Position().x - kTouch.x, joystick->MaxRange(), 1e-3f)
        << "the knob stops at the range";
    const Vec3 eastFrom = Position();
    s.RunFor(1.0);
    const Vec3 east = Position() - eastFrom;
    EXPECT_NEAR(east.x, 5.f, 0.15f);
    EXPECT_NEAR(east.z, 0.f, 0.01f);
    EXPECT_NEAR(Position().y, 0.f, 0.05f) << "walks on the ground";
    EXPECT_GT(player->transform()->Forward().x, 0.999f) << "faces east";
    EXPECT_FALSE(mover->IsInteractable());
    EXPECT_NEAR(player->GetComponent<Animator>()->GetFloat("Speed"), 1.f, 1e-5f);

    // Straight up walks north, into the garden wall (its south face at z 7.5), which holds the player.
    s.DragTo(kTouch + Vec2(0.f, 120.f));
    s.Step();  // the joystick publishes the turn; physics steps apply it from the next frame
    const float turnX = Position().x;
    s.RunFor(2.5);
    const Vec3 atWall = Position();
    EXPECT_GT(player->transform()->Forward().z, 0.999f) << "faces north";
    EXPECT_NEAR(atWall.z, 7.5f - 0.4f, 0.1f) << "stopped by the wall, not through it";
    EXPECT_NEAR(atWall.x, turnX, 0.01f) << "walked straight north";
    s.RunFor(0.5);
    EXPECT_LT(glm::length(Horizontal(Position() - atWall)), 0.02f) << "still held at the wall";

    // Back off the wall, then let go: the body stops at the next physics step.
    s.DragTo(kTouch + Vec2(0.f, -120.f));
    s.RunFor(0.3);
    EXPECT_LT(body->Velocity().z, -4.9f);
    s.Release();
    s.Step();  // the joystick publishes (0, 0)
    EXPECT_TRUE(mover->IsInteractable());
    s.Step(2);  // the next physics step applies it
    EXPECT_LT(glm::length(Horizontal(body->Velocity())), 1e-4f);
    const Vec3 stopped = Position();
    s.RunFor(0.5);
    EXPECT_LT(glm::length(Horizontal(Position() - stopped)), 1e-3f);
    EXPECT_FLOAT_EQ(player->GetComponent<Animator>()->GetFloat("Speed"), 0.f);
    EXPECT_GT(player->transform()->Forward().z, -1.001f);
    EXPECT_LT(player->transform()->Forward().z, -0.999f) << "keeps facing where it last walked";
}

TEST_F(TownWalk, TheTownCameraFollowsThePlayer) {
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto* follow = camera->GetComponent<FollowCamera>();
    ASSERT_NE(follow, nullptr) << "main camera is '" << camera->gameObject()->Name() << "'";
    EXPECT_EQ(follow->Target(), player->transform());
    s.Press(kTouch);
    s.DragTo(kTouch + Vec2(-120.f, 0.f));
    s.RunFor(1.5);
    s.Release();
    s.RunFor(1.0);
    const Vec3 expected = Position() + follow->Offset();
    EXPECT_LT(glm::length(camera->transform()->Position() - expected), 0.05f);
}

// The shipped walk script, replayed the way `quorvia --headless --seconds 5 --input-script` does.
TEST(TownWalkScript, ReplayedInFiveSecondsMovesThePlayer) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qv-town-walk-script-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    app::AppOptions o;
    o.headless = true;
    o.dataDir = dir.string();
    o.inputScript = Content::PathOf("scripts/walk.json");
    {
        app::GameSession session(o);
        Vec3 start{0.f};
        bool seen = false;
        for (int i = 0; i < 300; ++i) {
            session.GetEngine().Frame(1.f / 60.f);
            GameObject* player = GameObject::Find("Player");
            if (player && !seen) start = player->transform()->Position();
            seen = seen || player;
        }
        GameObject* player = GameObject::Find("Player");
        ASSERT_NE(player, nullptr);
        const Vec3 moved = player->transform()->Position() - start;
        EXPECT_GT(glm::length(Vec3(moved.x, 0.f, moved.z)), 2.f);
        session.Quit();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv
