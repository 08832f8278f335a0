// What the town's camera shows wherever the player goes: standing at every corner and side of the walls,
// each corner of the screen looks down onto the meadow, never past its edge into the sky.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

using TownView = test::TownTest;

TEST_F(TownView, FromEveryCornerOfTheWallsTheViewEndsOnTheMeadow) {
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        const Transform* ground = s.Find("Town/Ground")->transform();
        const Vec3 centre = ground->Position(), half = ground->LocalScale() * 5.f;  // a plane is 10 x 10
        const Vec2 inside[] = {{-39.5f, -19.5f}, {39.5f, -19.5f}, {-39.5f, 39.5f}, {39.5f, 39.5f},
                               {-39.5f, 10.f},   {39.5f, 10.f},   {0.f, -19.5f},   {0.f, 39.5f}};
        const Vec2 corners[] = {{0.f, 0.f},
                                {static_cast<float>(Screen::Width()), 0.f},
                                {0.f, static_cast<float>(Screen::Height())},
                                {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
        for (const Vec2& at : inside) {
            s.Find("Player")->transform()->SetPosition(Vec3(at.x, 0.f, at.y));
            s.RunFor(1.5);  // the camera catches up
            ASSERT_NEAR(Camera::Main()->transform()->Position().x, Where(s).x, 0.5f);
            for (const Vec2& corner : corners) {
                SCOPED_TRACE(testing::Message() << "standing at " << at.x << ", " << at.y
                                                << ", screen corner " << corner.x << ", " << corner.y);
                const Ray ray = Camera::Main()->ScreenPointToRay(corner);
                ASSERT_LT(ray.direction.y, -0.05f) << "the corner looks at the sky";
                const Vec3 hit = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
                EXPECT_LT(std::abs(hit.x - centre.x), half.x) << "past the meadow's side at x " << hit.x;
                EXPECT_LT(std::abs(hit.z - centre.z), half.z) << "past the meadow's end at z " << hit.z;
            }
        }
    }
}

}  // namespace
}  // namespace qv
