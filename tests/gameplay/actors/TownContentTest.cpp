/*
 * Loads entry 1 of the build list with the shipped content, runs one frame and then follows the
 * references from object to object. The player leads to its mover, and the mover to its body,
 * movement data, animator and input channel; the joystick and the camera are then compared with
 * what the player holds. The checks compare pointers, so an equal but separate object fails.
 * Pointers that later lines dereference are mostly asserted first, which ends the test at the
 * missing link.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FollowCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Light.h"
#include "engine/core/Log.h"
#include "engine/core/ModelRenderer.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "gameplay/actors/ActorMovementData.h"
#include "gameplay/actors/HumanoidAnimationManager.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/actors/UIJoystick.h"

namespace qv {
namespace {

// Level 1 of the repository's build list, loaded on its own: everything the player needs is wired.
TEST(TownContent, LevelOneHasAWiredPlayerJoystickCameraAndLight) {
    Engine engine;
    Content::Setup();
    // The capture has to exist before the load, so that errors logged while the scene is built and
    // during its first frame are counted.
    LogCapture log;
    engine.Scenes().LoadScene(1);
    engine.Frame(1.f / 60.f);
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;

    GameObject* player = GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    auto* mover = player->GetComponent<QuorviaMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->Body(), player->GetComponent<RigidBody>());
    EXPECT_TRUE(mover->Body()->FreezeRotation());
    EXPECT_NE(player->GetComponent<CapsuleCollider>(), nullptr);
    ASSERT_NE(mover->MovementData(), nullptr);
    // Data that is present but holds a zero speed would pass the null check above, so the values
    // are checked too.
    EXPECT_GT(mover->MovementData()->SideMoveSpeed(), 0.f);
    EXPECT_GT(mover->MovementData()->ForwardMoveSpeed(), 0.f);
    ASSERT_NE(mover->AnimationManager(), nullptr);
    Animator* animator = mover->AnimationManager()->GetAnimator();
    ASSERT_NE(animator, nullptr);
    for (const auto* name : {"Speed", "Work", "WorkSpeed"}) EXPECT_TRUE(animator->HasParameter(name)) << name;
    EXPECT_NE(player->GetComponentInChildren<ModelRenderer>(), nullptr) << "the player is visible";

    auto* joystick = GameObject::Find("UI/Joystick")->GetComponent<UIJoystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->GetInputChannel(), mover->GetInputChannel()) << "one channel between them";
    EXPECT_EQ(joystick->Background(), joystick->gameObject()->GetComponent<CanvasGroup>());
    ASSERT_NE(joystick->KnobTransform(), nullptr);
    EXPECT_TRUE(joystick->gameObject()->GetComponent<UIImage>()->HasPicture());
    EXPECT_TRUE(joystick->KnobTransform()->gameObject()->GetComponent<UIImage>()->HasPicture());

    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<FollowCamera>(), nullptr);
    // The target must be the player's own transform; following a child of the player would fail
    // here.
    EXPECT_EQ(camera->GetComponent<FollowCamera>()->Target(), player->transform());
    EXPECT_NE(Light::Main(), nullptr);
}

}  // namespace
}  // namespace qv
