/*
 * Steps the loading animation at a fixed 100 frames per second, records the graphic's pose after
 * each frame and checks the shape of the recorded curve. One test looks at extremes, timing and
 * repetition over two loops; the other destroys the component in mid-hop and checks that the
 * graphic freezes. Expected heights are offsets from kRest, where the graphic is placed before the
 * component is added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "gameplay/booting/LoadingScreenTween.h"

using namespace qv;

namespace {

struct Pose {
    double time;
    Vec3 position;
    Vec3 scale;
};

class LoadingScreenTweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.Scenes().CreateScene("Boot", 0);
        graphic = GameObject::Create("LoadingGraphic");
        graphic->transform()->SetLocalPosition(kRest);
        tween = graphic->AddComponent<LoadingScreenTween>();
    }
    // Runs the given seconds at 100 frames per second, recording the pose after each frame.
    std::vector<Pose> Run(double seconds) {
        std::vector<Pose> poses;
        // Rounding gives a whole number of frames although kDt is not exactly 0.01: 2.1 s become
        // 210 frames.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) {
            engine.Frame(kDt);
            const Transform* t = graphic->transform();
            poses.push_back({engine.GetClock().time, t->LocalPosition(), t->LocalScale()});
        }
        return poses;
    }

    static constexpr float kDt = 0.01f;
    // Neither x nor y is zero, so a hop that used absolute positions instead of offsets would be
    // noticed.
    static constexpr Vec3 kRest{40.f, -20.f, 0.f};
    Engine engine;
    GameObject* graphic = nullptr;
    LoadingScreenTween* tween = nullptr;
};

TEST_F(LoadingScreenTweenTest, SquashesHopsAndLandsEveryLoopOfTheEasedTimeline) {
    const std::vector<Pose> poses = Run(2 * LoadingScreenTween::kLoopSeconds);
    // Searches only the first loop, which is 240 frames of 0.01 s. The second loop has a top of
    // nearly the same height, and picking that one would break the time check.
    const auto top = std::max_element(poses.begin(), poses.begin() + 240, [](const Pose& a, const Pose& b) {
        return a.position.y < b.position.y;
    });
    // The tolerance allows for the true top falling between two frames.
    EXPECT_NEAR(top->position.y - kRest.y, LoadingScreenTween::kHopHeight, 1.f);
    EXPECT_NEAR(top->position.x, kRest.x, 1e-4f);
    // The whole timeline is eased in-cubic: the top of the hop (1.8 s of timeline) comes at about
    // 2.4 * cbrt(0.75) = 2.18 s, and after 1.2 s the squash has barely begun.
    EXPECT_NEAR(top->time, 2.18, 0.05);
    // poses[0] is taken after the first frame, so index 118 stands at 1.19 s. Easing maps that to
    // 2.4 * (1.19 / 2.4)^3, about 0.29 s of timeline.
    EXPECT_LT(poses[118].scale.x, 1.02f);
    // Starting values outside the expected ranges, so the first pose replaces them.
    float widest = 0, tallest = 0, narrowest = 9;
    for (const Pose& p : poses) {
        widest = std::max(widest, p.scale.x);
        narrowest = std::min(narrowest, p.scale.x);
        tallest = std::max(tallest, p.scale.y);
    }
    EXPECT_NEAR(widest, 1.3f, 0.02f);
    EXPECT_NEAR(narrowest, 0.7f, 0.05f);
    EXPECT_NEAR(tallest, 2.f, 0.05f);
    // It loops: the second pass repeats the first and each ends at rest.
    for (size_t i = 0; i + 240 < poses.size(); i += 7) {
        EXPECT_NEAR(poses[i].position.y, poses[i + 240].position.y, 0.5f) << i;
        EXPECT_NEAR(poses[i].scale.y, poses[i + 240].scale.y, 0.01f) << i;
    }
    EXPECT_TRUE(tween->GetSequence().IsPlaying());
}

TEST_F(LoadingScreenTweenTest, DestroyingItStopsTheLoopWhereItStands) {
    // Stops shortly before the top at about 2.18 s. The graphic must be well off the ground here,
    // or freezing could not be told from a return to rest.
    Run(2.1);
    const Vec3 position = graphic->transform()->LocalPosition();
    const Vec3 scale = graphic->transform()->LocalScale();
    ASSERT_GT(position.y - kRest.y, 50.f);
    // A copy of the handle, taken while the component still exists, so the sequence can be queried
    // after the component is destroyed.
    const Sequence sequence = tween->GetSequence();
    Object::Destroy(tween);
    // Runs past the end of the loop at 2.4 s, so an animation still alive would have changed the
    // pose.
    Run(1.0);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(graphic->transform()->LocalPosition(), position);
    EXPECT_EQ(graphic->transform()->LocalScale(), scale);
}

}  // namespace
