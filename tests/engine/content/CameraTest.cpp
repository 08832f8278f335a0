/*
 * Projects points to the screen and back through a camera above and behind the origin, and checks
 * which camera and light count as main. The fixture builds the engine, a 1280 by 720 screen and a
 * camera looking at the origin, so the origin lands on the middle of the screen and the expected
 * pixels follow from half the size. The screen size is static state that outlives a single test.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Light.h"
#include "engine/core/Screen.h"

namespace qv {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        engine.Scenes().CreateScene("Play");
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition({0, 10, -8});
        go->transform()->LookAt(Vec3(0));
        camera = go->AddComponent<Camera>();
    }
    // Tests change the static screen size, so it is put back for whatever runs next.
    void TearDown() override { Screen::SetSize(1280, 720); }
    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    for (const Vec3 p : {Vec3(0), Vec3(3, 0, 2), Vec3(-4, 1, -1), Vec3(2, 5, 6)}) {
        const Vec3 s = camera->WorldToScreenPoint(p);
        const Vec3 back = camera->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, p), 0.f, 1e-3f) << p.x << "," << p.y << "," << p.z;
    }
}

TEST_F(CameraTest, ScreenPositionsArePixelsFromTheBottomLeft) {
    const Vec3 centre = camera->WorldToScreenPoint(Vec3(0));
    EXPECT_NEAR(centre.x, 640.f, 1e-2f);
    EXPECT_NEAR(centre.y, 360.f, 1e-2f);
    // The third component is the distance in front of the camera: the root of 10² + 8², about
    // 12.8. ScreenToWorldPoint needs it to find the way back.
    EXPECT_NEAR(centre.z, glm::length(Vec3(0, 10, -8)), 1e-3f);
    const Vec3 right = camera->WorldToScreenPoint(Vec3(2, 0, 0));
    const Vec3 far = camera->WorldToScreenPoint(Vec3(0, 0, 3));
    EXPECT_GT(right.x, 640.f);  // +x is right on screen
    EXPECT_GT(far.y, 360.f);    // further away is higher up for a camera looking down
    Screen::SetSize(640, 480);
    // The size is read at each call, so the middle moves to 640 / 2 without touching the camera.
    EXPECT_NEAR(camera->WorldToScreenPoint(Vec3(0)).x, 320.f, 1e-2f);
}

TEST_F(CameraTest, RayThroughTheCentreIsTheForwardAxis) {
    const Ray ray = camera->ScreenPointToRay({640, 360});
    EXPECT_NEAR(glm::distance(ray.direction, camera->transform()->Forward()), 0.f, 1e-5f);
    EXPECT_EQ(ray.origin, camera->transform()->Position());
}

// A phone held upright sees as wide as a square screen would (not a sliver of the landscape view), and
// rays and screen points still agree at its edges.
TEST_F(CameraTest, AScreenTallerThanWideKeepsASquareScreensWidthOfView) {
    camera->SetFieldOfView(55.f);
    EXPECT_FLOAT_EQ(camera->DrawnFieldOfView(), 55.f) << "landscape: as configured";
    Screen::SetSize(720, 720);
    EXPECT_FLOAT_EQ(camera->DrawnFieldOfView(), 55.f);
    const Vec3 edgeSquare = camera->ScreenPointToRay({0.f, 360.f}).direction;
    Screen::SetSize(390, 844);
    // Half of 55 degrees has a tangent of about 0.52; times 844 / 390 that is 1.13, or about 97
    // degrees for the full height.
    EXPECT_GT(camera->DrawnFieldOfView(), 90.f) << "portrait: taller instead of narrower";
    const Vec3 edgePortrait = camera->ScreenPointToRay({0.f, 422.f}).direction;
    EXPECT_NEAR(glm::distance(edgeSquare, edgePortrait), 0.f, 1e-4f) << "the same width of view";
    for (const Vec3 p : {Vec3(0), Vec3(3, 0, 2), Vec3(-4, 1, -1)}) {
        const Vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p));
        EXPECT_NEAR(glm::distance(back, p), 0.f, 1e-3f);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
    EXPECT_EQ(Camera::Main(), camera);
    // Main does not fall back on a disabled camera.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), other);
    other->SetIsMain(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, LightShinesAlongItsForward) {
    GameObject* sun = GameObject::Create("Sun");
    // A pitch of 90 degrees turns forward straight down, hence y = -1.
    sun->transform()->SetEulerAngles({90, 0, 0});
    auto* light = sun->AddComponent<Light>();
    EXPECT_EQ(Light::Main(), light);
    EXPECT_NEAR(light->Direction().y, -1.f, 1e-5f);
}

}  // namespace
}  // namespace qv
