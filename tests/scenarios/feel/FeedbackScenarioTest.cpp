// What the player feels in the real town, headless: a hit on a rock moves it, throws chips that land and
// shrink away, and is heard from the rock's side of the screen; every sale at the market throws a few
// coins up off the counter; a purchase pops the new field into place with a puff of dust, while what
// collides keeps its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/audio/AudioService.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/gathering/GatherableSource.h"
#include "gameplay/tweenfeedbacks/ModelBurst.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

constexpr Vec2 kRightOfRock1{-25.f, -14.f};  // Rock 1 stands at (-26.5, -14)
const std::initializer_list<Vec2> kSquareToRock1 = {
    {-10.4f, -4.f}, {-22.f, -4.f}, {-22.f, -11.f}, {-25.f, -11.f}, kRightOfRock1};

class FeedbackScenario : public test::TownTest {
  protected:
    static void WalkRoute(test::Scenario& s, std::initializer_list<Vec2> route) {
        s.Press(kTouch);
        s.Step();
        for (const Vec2 target : route)
            ASSERT_TRUE(SteerTo(s, target, 15.0, 0.25f)) << "on the way to " << target.x << ", " << target.y
                                                         << " stuck at " << Where(s).x << ", " << Where(s).y;
        s.Release();
        s.Step(3);
    }
    static int Showing(test::Scenario& s, const char* object) {
        auto* burst = s.Get<ModelBurst>(object);
        return burst ? burst->Showing() : -1;
    }
};

TEST_F(FeedbackScenario, AHitOnARockSwaysItThrowsChipsAndIsHeardFromItsSide) {
    test::Scenario s({.dataDir = dataDir});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    ASSERT_NO_FATAL_FAILURE(WalkRoute(s, kSquareToRock1));
    auto* rock = s.Get<GatherableSource>("Rock 1");
    ASSERT_NE(rock, nullptr);
    Transform* visual = rock->VisualTransform();
    const Vec3 restPosition = visual->LocalPosition(), restScale = visual->LocalScale();
    ASSERT_TRUE(s.RunUntil([&] { return rock->CurrentHitPoint() > 0; }, 5.0)) << "the pickaxe swings";
    EXPECT_EQ(Showing(s, "Rock 1"), 5) << "the hit throws its five chips";

    // Heard from where the rock shows: off the middle of the screen, on its side.
    auto* hit = Assets::Load<SoundEffect>("assets/audio/StoneHit");
    const float pan = AudioService::Get().LastPan(hit);
    const Vec3 where = rock->transform()->Position();
    EXPECT_NEAR(pan, AudioService::PanOf(where), 0.01f);
    const float fromMiddle =
        Camera::Main()->WorldToScreenPoint(where).x - 0.5f * static_cast<float>(Screen::Width());
    EXPECT_GT(std::abs(pan), 0.05f);
    EXPECT_EQ(pan > 0, fromMiddle > 0) << "pan " << pan << ", " << fromMiddle << " px from the middle";

    // It moves under the hit, and the chips land and go back to their pool.
    float moved = 0;
    for (int frame = 0; frame < 12; ++frame, s.Step()) {
        moved = std::max(moved, glm::length(visual->LocalPosition() - restPosition));
        moved = std::max(moved, glm::length(visual->LocalScale() - restScale));
    }
    EXPECT_GT(moved, 0.05f) << "the hit shows on the rock";
    s.RunFor(0.9 - 12.0 / 60.0);  // before the next swing lands
    EXPECT_EQ(Showing(s, "Rock 1"), 0) << "the chips have landed and shrunk away";
}

TEST_F(FeedbackScenario, EverySaleThrowsCoinsOffTheCounter) {
    test::Scenario s({.dataDir = dataDir});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kFieldZone));
    ASSERT_TRUE(s.RunUntil([&] { return Carried(s) == 8; }, 20.0));
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kSquare));
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kMarketZone));
    int most = 0;
    ASSERT_TRUE(s.RunUntil(
        [&] {
            most = std::max(most, Showing(s, "Market Stall"));
            return Money(s) == 40;
        },
        10.0));
    EXPECT_GE(most, 4) << "a sale's coins in the air at once";
    s.RunFor(1.0);
    EXPECT_EQ(Showing(s, "Market Stall"), 0);
}

TEST_F(FeedbackScenario, APurchasePopsTheNewFieldIntoPlaceWithAPuff) {
    test::Scenario s({.dataDir = dataDir});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    ASSERT_NO_FATAL_FAILURE(GatherAndSell(s));
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kFirstPriceTag));
    GameObject* field = nullptr;
    ASSERT_TRUE(s.RunUntil([&] { return (field = s.Find("Second Wheat Field")) != nullptr; }, 5.0));
    EXPECT_EQ(Showing(s, "Second Wheat Field"), 10) << "dust all round its foot";
    const Vec3 rootScale = field->transform()->LocalScale();
    // Its parts that are only seen start small and spring past their size before they settle on it.
    std::vector<Transform*> parts;
    const auto collect = [&](auto&& self, Transform* t) -> void {
        parts.push_back(t);
        for (int i = 0; i < t->ChildCount(); ++i) self(self, t->GetChild(i));
    };
    collect(collect, field->transform());
    std::vector<Vec3> first, most;
    for (Transform* t : parts) first.push_back(t->LocalScale());
    most = first;
    for (int frame = 0; frame < 60; ++frame) {
        s.Step();
        for (size_t i = 0; i < parts.size(); ++i) {
            most[i] = glm::max(most[i], parts[i]->LocalScale());
            if (parts[i]->gameObject()->GetComponent<Collider>()) {
                EXPECT_EQ(parts[i]->LocalScale(), first[i]) << "what collides keeps its size";
            }
        }
        EXPECT_EQ(field->transform()->LocalScale(), rootScale) << "the building's own scale holds";
    }
    int popped = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Vec3 settled = parts[i]->LocalScale();
        if (first[i].x < 0.5f * settled.x) {
            ++popped;
            EXPECT_GT(most[i].x, settled.x * 1.02f) << parts[i]->gameObject()->Name();
        }
    }
    EXPECT_GE(popped, 2) << "the shed and the field pop";
    s.RunFor(1.0);
    EXPECT_EQ(Showing(s, "Second Wheat Field"), 0);
}

}  // namespace
}  // namespace qv
