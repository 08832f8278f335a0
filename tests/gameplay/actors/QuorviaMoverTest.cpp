/*
 * Tests how joystick input becomes character movement and animation. A published value goes
 * through the input channel to the mover, which at once updates its input vector, the facing and
 * the animator's walk value; the body's velocity changes only in the next fixed physics step.
 * Tests therefore publish first, check the immediate results, then run a frame and check the body.
 * The last tests drive the animation manager directly, including with parameter names set through
 * the type registry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/actors/ActorMovementData.h"
#include "gameplay/actors/AlwaysEnableInteraction.h"
#include "gameplay/actors/HumanoidAnimationManager.h"
#include "gameplay/actors/InputChannel.h"
#include "gameplay/actors/QuorviaMover.h"

namespace qv {
namespace {

constexpr float kDt = 1.f / 60.f;
// Frames of this length run at least one fixed step of 0.02 s.
constexpr float kStepFrame = 0.03f;

// Compares each axis on its own, so the tolerance bounds every component and not the distance
// between the vectors.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A capsule player with speeds 4 (side) and 6 (forward), its animator and the channel it listens to.
class MoverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Test");
        channel = Assets::Create<InputChannel>();
        data = Assets::Create<ActorMovementData>();
        data->SetSideMoveSpeed(4.f);
        data->SetForwardMoveSpeed(6.f);

        // The player is created inactive so that its components are fully wired before
        // SetActive(true) brings them to life together.
        player = GameObject::CreateInactive("Player");
        player->AddComponent<CapsuleCollider>();
        body = player->AddComponent<RigidBody>();
        // The mover sets the facing itself; with rotation frozen, contacts cannot tip or spin the
        // capsule.
        body->SetFreezeRotation(true);
        animator = player->AddComponent<Animator>();
        animator->AddParameter({"Speed", AnimatorParameterType::Float});
        // The -1 is the value StopInteraction writes back, so it stands for no interaction; 0 and
        // above stay free for interaction types.
        animator->AddParameter({"Work", AnimatorParameterType::Int, 0, -1});
        animator->AddParameter({"WorkSpeed", AnimatorParameterType::Float, 1});
        animation = player->AddComponent<HumanoidAnimationManager>();
        animation->SetAnimator(animator);
        mover = player->AddComponent<QuorviaMover>();
        mover->SetBody(body);
        mover->SetMovementData(data);
        mover->SetAnimationManager(animation);
        mover->SetInputChannel(channel);
        player->SetActive(true);
    }

    // Physics steps of the frames to come apply the last published value.
    void Publish(Vec2 value) { channel->OnJoystickUpdated(value); }

    // Owns the running world the tests act on. The pointers below are plain references into it,
    // set in SetUp and never deleted by the fixture.
    Engine engine;
    InputChannel* channel = nullptr;
    ActorMovementData* data = nullptr;
    GameObject* player = nullptr;
    RigidBody* body = nullptr;
    Animator* animator = nullptr;
    HumanoidAnimationManager* animation = nullptr;
    QuorviaMover* mover = nullptr;
};

struct JoystickCase {
    const char* name;
    Vec2 joystick;
    Vec3 velocity;  // y: replaced by the body's vertical velocity
    Vec3 facing;
    float walk;
    bool interactable;
};

TEST_F(MoverTest, JoystickValuesBecomeVelocityFacingWalkAndInteractability) {
    // The stick is first limited to length 1, then x is scaled by 4 and z by 6. For "partial",
    // (0.3, 0.4) gives velocity (1.2, 2.4) and walk 0.5, the stick's length. Facing follows the
    // velocity, so it is (0.447, 0.894) and not the stick's own (0.6, 0.8). Interactability
    // depends on squared speed: 0.1 * 4 = 0.4 gives 0.16 and passes, 0.48 gives 0.2304 and fails.
    // Order matters, as the zero row expects the facing left by the row before it.
    const JoystickCase cases[] = {
        {"right", {1, 0}, {4, 0, 0}, {1, 0, 0}, 1.f, false},
        {"half back", {0, -0.5f}, {0, 0, -3}, {0, 0, -1}, 0.5f, false},
        {"partial", {0.3f, 0.4f}, {1.2f, 0, 2.4f}, {0.447214f, 0, 0.894427f}, 0.5f, false},
        {"length 2 is its unit vector", {0, 2}, {0, 0, 6}, {0, 0, 1}, 1.f, false},
        {"0.16 squared: still interactable", {0.1f, 0}, {0.4f, 0, 0}, {1, 0, 0}, 0.1f, true},
        {"0.2304 squared: not interactable", {0.12f, 0}, {0.48f, 0, 0}, {1, 0, 0}, 0.12f, false},
        {"zero keeps the last facing", {0, 0}, {0, 0, 0}, {1, 0, 0}, 0.f, true},
    };
    // Without gravity the vertical velocity of -2 set for each case must come out of the step
    // unchanged, which shows that the mover replaces only x and z.
    body->SetUseGravity(false);
    for (const JoystickCase& c : cases) {
        SCOPED_TRACE(c.name);
        body->SetVelocity(Vec3(0.f, -2.f, 0.f));
        Publish(c.joystick);
        // Checked before any frame runs: the input vector is ready as soon as the value is
        // published, and its y is 0.
        ExpectNear(mover->CurrentInputVector(), c.velocity, 1e-5f, "input vector");
        EXPECT_EQ(mover->IsInteractable(), c.interactable);
        EXPECT_NEAR(animator->GetFloat("Speed"), c.walk, 1e-5f);
        ExpectNear(player->transform()->Forward(), c.facing, 1e-4f, "facing");
        EXPECT_EQ(player->transform()->Up().y > 0.9999f, true) << "stays upright";
        engine.Frame(kStepFrame);
        ExpectNear(body->Velocity(), c.velocity + Vec3(0.f, -2.f, 0.f), 1e-4f, "velocity after a step");
    }
}

// Each walking-speed upgrade adds its percent of the movement data's speeds; the shared data stays.
TEST_F(MoverTest, SpeedUpgradesAddUpAndLeaveTheMovementDataAlone) {
    // The percents are summed, not compounded: 15 and 15 give 1.3, where multiplying would give
    // 1.3225, and 20 more gives 1.5. The mover carries its upgrades from one round to the next.
    for (const auto& [percent, factor] : {std::pair{15, 1.15f}, {15, 1.3f}, {20, 1.5f}}) {
        mover->SpeedUp(percent);
        // This diagonal has length 1, so the limit on the stick does not alter it and the speeds
        // scale by the factor alone.
        Publish(Vec2(1.f, 1.f) * 0.70710678f);
        EXPECT_NEAR(mover->SpeedFactor(), factor, 1e-5f);
        ExpectNear(mover->CurrentInputVector(), Vec3(4.f, 0.f, 6.f) * 0.70710678f * factor, 1e-4f,
                   "velocity");
    }
    EXPECT_EQ(data->SideMoveSpeed(), 4.f);
    LogCapture log;
    // A negative percent is refused with one error and leaves the factor at 1.5.
    mover->SpeedUp(-10);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NEAR(mover->SpeedFactor(), 1.5f, 1e-5f);
}

TEST_F(MoverTest, WalkingKeepsTheVerticalVelocityUnderGravityAndLands) {
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0. The capsule reaches 1 below
    // its centre, hence a standing player is at y = 1.
    ground->transform()->SetPosition(Vec3(0.f, -0.5f, 0.f));
    ground->AddComponent<BoxCollider>()->SetSize(Vec3(200.f, 1.f, 200.f));
    player->transform()->SetPosition(Vec3(0.f, 3.f, 0.f));  // capsule bottom 2 above the ground
    Publish(Vec2(1.f, 0.f));

    const float g = Physics::Gravity().y;
    // With gravity near zero the fall checks below would pass without proving anything.
    ASSERT_LT(g, -1.f);
    // With gravity at -9.81, for example, the fall in 0.2 s is only about 0.2 units, so the player
    // is still well clear of the ground.
    engine.Frame(0.2f);  // ten fixed steps of free fall
    EXPECT_NEAR(body->Velocity().y, g * 0.2f, 0.05f);
    EXPECT_NEAR(body->Velocity().x, 4.f, 1e-3f);
    EXPECT_NEAR(body->Velocity().z, 0.f, 1e-3f);

    for (int i = 0; i < 60; ++i) engine.Frame(kDt);
    EXPECT_NEAR(player->transform()->Position().y, 1.f, 0.05f) << "standing on the ground";
    EXPECT_NEAR(body->Velocity().y, 0.f, 0.05f);
    EXPECT_NEAR(body->Velocity().x, 4.f, 1e-3f) << "still walking";
    // 0.2 s plus 60 frames of 1/60 s make 1.2 s, or 4.8 units at speed 4. The bound of 4.4 leaves
    // room for time not yet stepped and for the landing.
    EXPECT_GT(player->transform()->Position().x, 4.f * 1.1f);
}

TEST_F(MoverTest, ReleaseStopsTheBodyAtTheNextPhysicsStep) {
    body->SetUseGravity(false);
    Publish(Vec2(0.f, 1.f));
    engine.Frame(kDt * 2.f);
    EXPECT_NEAR(body->Velocity().z, 6.f, 1e-4f);
    Publish(Vec2(0.f));
    EXPECT_TRUE(mover->IsInteractable());
    // The release already counts for interactability, but the body keeps its speed until physics
    // runs.
    EXPECT_NEAR(body->Velocity().z, 6.f, 1e-4f) << "the handler only stores the input";
    const Vec3 at = player->transform()->Position();
    // One fixed step long. At the old speed of 6 the body would move 0.12 in it, far beyond the
    // tolerance below, so the stop must take effect before the step moves the body.
    engine.Frame(0.02f);
    ExpectNear(body->Velocity(), Vec3(0.f), 1e-4f, "stopped");
    ExpectNear(player->transform()->Position(), at, 1e-4f, "did not move on");
    ExpectNear(player->transform()->Forward(), Vec3(0, 0, 1), 1e-4f, "keeps facing");
}

TEST_F(MoverTest, DisabledMoverStopsListening) {
    mover->SetEnabled(false);
    Publish(Vec2(1.f, 0.f));
    ExpectNear(mover->CurrentInputVector(), Vec3(0.f), 0.f, "ignored");
    // Enabling is enough to hear the channel again; SetInputChannel is not called a second time.
    mover->SetEnabled(true);
    Publish(Vec2(1.f, 0.f));
    ExpectNear(mover->CurrentInputVector(), Vec3(4.f, 0.f, 0.f), 1e-6f, "listening again");
}

TEST_F(MoverTest, MoverIsTheObjectsInteractor) {
    // The lookup goes by interface, so code that needs an interactor does not have to know the
    // mover's type.
    EXPECT_EQ(player->GetComponent<IInteractor>(), mover);
    // Built without a game object, as its answer needs none.
    EXPECT_TRUE(AlwaysEnableInteraction().IsInteractable());
}

TEST_F(MoverTest, InteractionSetsSpeedAndTypeAndStopLeavesTheSpeed) {
    animation->PlayInteraction(2, 1.5f);
    EXPECT_EQ(animator->GetInteger("Work"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("WorkSpeed"), 1.5f);
    // Only the type goes back to -1. The speed stays at 1.5 until another interaction sets it.
    animation->StopInteraction();
    EXPECT_EQ(animator->GetInteger("Work"), -1);
    EXPECT_FLOAT_EQ(animator->GetFloat("WorkSpeed"), 1.5f);
    animation->PlayMove(0.7f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.7f);
}

// The parameter names come from content, as the loader sets them (through the field registry, before
// the component is created); the hashes follow those names, not the code's defaults.
TEST(HumanoidAnimationManager, DrivesTheParametersNamedInItsConfiguredFields) {
    Engine engine;
    engine.Scenes().CreateScene("Test");
    GameObject* worker = GameObject::CreateInactive("Worker");
    auto* animator = worker->AddComponent<Animator>();
    animator->AddParameter({"Walk", AnimatorParameterType::Float});
    animator->AddParameter({"Chop", AnimatorParameterType::Int, 0, -1});
    animator->AddParameter({"ChopSpeed", AnimatorParameterType::Float, 1});
    auto* animation = worker->AddComponent<HumanoidAnimationManager>();
    animation->SetAnimator(animator);
    const TypeInfo* info = TypeRegistry::Find("HumanoidAnimationManager");
    ASSERT_NE(info, nullptr);
    for (const auto& [field, value] : {std::pair{"_moveName", "Walk"}, std::pair{"_interactionName", "Chop"},
                                       std::pair{"_interactionSpeedName", "ChopSpeed"}}) {
        // The field is found by its registered name, and its address is then cast to std::string
        // without a check, so these fields must remain strings. The assertion stops the test
        // before a missing field is dereferenced.
        const FieldInfo* f = info->FindField(field);
        ASSERT_NE(f, nullptr) << field;
        *static_cast<std::string*>(info->FieldAddress(*f, info->fromObject(animation))) = value;
    }
    // Activation has to follow the field writes, because the names are hashed when the component
    // comes to life; later writes would leave the hashes on the old names.
    worker->SetActive(true);

    // This overload takes the stick vector and plays its length: 0.36 + 0.64 = 1, so Walk becomes
    // 1.
    animation->PlayMove(Vec2(0.6f, 0.8f));
    animation->PlayInteraction(3, 2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Walk"), 1.f);
    EXPECT_EQ(animator->GetInteger("Chop"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("ChopSpeed"), 2.5f);
    animation->StopInteraction();
    EXPECT_EQ(animator->GetInteger("Chop"), -1);
}

}  // namespace
}  // namespace qv
