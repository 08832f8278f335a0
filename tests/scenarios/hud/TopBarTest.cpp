// The town's top bar on the screens players hold: a wide one, a tablet's 4:3, a phone upright. Money,
// the goal line, the offline mark, the platform's game bar, the account and pause buttons each lie whole
// on the screen, none over another, and world labels are kept out of the band down to the lowest of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/hud/HudLabelGuard.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

class TopBar : public test::TownTest {};

bool Overlap(const UIRect& a, const UIRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(TopBar, ItsPiecesFitTheScreenSideBySideAtEveryShape) {
    const struct {
        int width, height;
    } screens[] = {{1280, 720}, {1920, 1080}, {1280, 800}, {1024, 768}, {720, 1280}, {1080, 2340}};
    const char* pieces[] = {"Money Counter/Panel",         "Guidance/Hint Canvas/Hint",
                            "Entry Screen/Offline Mark",   "Entry Screen/TapTap/Game Bar",
                            "Entry Screen/Account Button", "Pause Menu/Pause Button"};
    test::Scenario s({.dataDir = dataDir});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    const UIRect goalAtStart = s.Get<RectTransform>(pieces[1])->ScreenRect();
    ASSERT_TRUE(s.RunUntil([&] { return s.Find("Entry Screen/Offline Mark") != nullptr; }, 10.0))
        << "no account server here: the offline mark shows";
    // The platform's game bar, as after a sign-in.
    for (Transform* child : s.Find("Entry Screen/TapTap")->transform()->Children())
        if (child->gameObject()->Name() == "Game Bar") child->gameObject()->SetActive(true);
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        Screen::SetSize(screen.width, screen.height);
        s.Step(2);
        const UIRect whole{Vec2(0.f),
                           Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height))};
        std::vector<UIRect> rects;
        float lowest = whole.max.y;
        for (const char* piece : pieces) {
            SCOPED_TRACE(piece);
            auto* rect = s.Get<RectTransform>(piece);
            ASSERT_NE(rect, nullptr);
            const UIRect r = rect->ScreenRect();
            EXPECT_FALSE(r.Empty());
            EXPECT_GE(r.min.x, whole.min.x);
            EXPECT_LE(r.max.x, whole.max.x);
            EXPECT_LE(r.max.y, whole.max.y);
            EXPECT_GT(r.min.y, 0.75f * whole.max.y) << "it stays at the top";
            for (size_t i = 0; i < rects.size(); ++i)
                EXPECT_FALSE(Overlap(r, rects[i])) << "over " << pieces[i];
            rects.push_back(r);
            lowest = std::min(lowest, r.min.y);
        }
        const auto* guard = s.Get<HudLabelGuard>("HUD Guard");
        ASSERT_NE(guard, nullptr);
        EXPECT_GE(guard->BandHeight(), whole.max.y - lowest) << "the guarded band covers the whole bar";
        EXPECT_LE(guard->BandHeight(), whole.max.y - lowest + 0.05f * whole.max.y) << "and not much more";
    }
    Screen::SetSize(1280, 720);
    s.Step(2);
    const UIRect goalBack = s.Get<RectTransform>(pieces[1])->ScreenRect();
    EXPECT_EQ(goalBack.min, goalAtStart.min) << "turned back, the goal line is in the bar again";
    EXPECT_EQ(goalBack.max, goalAtStart.max);
}

}  // namespace
}  // namespace qv
