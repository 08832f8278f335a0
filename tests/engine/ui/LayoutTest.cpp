#include "tests/engine/ui/UiFixture.h"

#include <cmath>

using namespace qv;
using namespace qv::test;

namespace {

// One element with its expected rectangle before and after the resize. For "centre" the anchor is
// (640, 360), the position moves it to (650, 380), and half of 100 x 50 on each side gives 600 to
// 700 and 355 to 405.
struct LayoutCase {
    const char* name;
    AnchorPreset preset;  // Custom: use min/max below
    // The size delta is added to the span between the anchors. The bottom bar spans the full
    // width, so it is 1280 - 100 = 1180 wide and runs from 50 to 1230; with the anchors on one
    // point the delta is the size itself.
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    UIRect at720;   // screen rect on 1280 x 720
    UIRect at1080;  // and after the screen grows to 1920 x 1080 (one pixel per unit)
};

// clang-format off
const LayoutCase kCases[] = {
    {"centre", AnchorPreset::Center, {}, {}, {0.5f, 0.5f}, {100, 50}, {10, 20},
     {{600, 355}, {700, 405}}, {{920, 535}, {1020, 585}}},
    {"top left", AnchorPreset::TopLeft, {}, {}, {0, 1}, {100, 50}, {10, -20},
     {{10, 650}, {110, 700}}, {{10, 1010}, {110, 1060}}},
    {"bottom right", AnchorPreset::BottomRight, {}, {}, {1, 0}, {100, 50}, {-10, 20},
     {{1170, 20}, {1270, 70}}, {{1810, 20}, {1910, 70}}},
    {"top edge", AnchorPreset::Top, {}, {}, {0.5f, 1}, {200, 40}, {0, -5},
     {{540, 675}, {740, 715}}, {{860, 1035}, {1060, 1075}}},
    {"stretch with margins", AnchorPreset::Stretch, {}, {}, {0.5f, 0.5f}, {-20, -40}, {0, 0},
     {{10, 20}, {1270, 700}}, {{10, 20}, {1910, 1060}}},
    {"bottom bar", AnchorPreset::Custom, {0, 0}, {1, 0}, {0.5f, 0}, {-100, 80}, {0, 10},
     {{50, 10}, {1230, 90}}, {{50, 10}, {1870, 90}}},
};
// clang-format on

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AnchorsPlaceElementsAndKeepThemPlacedWhenTheScreenChanges) {
    // Keeps one unit at one pixel on both screens, so only the anchors can move anything.
    canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    std::vector<RectTransform*> rects;
    for (const LayoutCase& c : kCases) {
        RectTransform* r = Make(c.name, nullptr, c.sizeDelta);
        if (c.preset == AnchorPreset::Custom) {
            r->SetAnchors(c.anchorMin, c.anchorMax);
        } else {
            r->SetAnchorPreset(c.preset);
        }
        r->SetPivot(c.pivot);
        // Set last, so the expected rectangle does not depend on what changing anchors or pivot
        // does to the position.
        r->SetAnchoredPosition(c.position);
        ExpectRect(r->ScreenRect(), c.at720.min, c.at720.max, c.name);
        rects.push_back(r);
    }
    Screen::SetSize(1920, 1080);
    Frame();
    for (size_t i = 0; i < rects.size(); ++i) {
        ExpectRect(rects[i]->ScreenRect(), kCases[i].at1080.min, kCases[i].at1080.max, kCases[i].name);
        // The rectangle moves with the screen, but the offset from the anchors has to stay as it
        // was set.
        EXPECT_NEAR(rects[i]->AnchoredPosition().x, kCases[i].position.x, 1e-3f) << kCases[i].name;
        EXPECT_NEAR(rects[i]->AnchoredPosition().y, kCases[i].position.y, 1e-3f) << kCases[i].name;
    }
}

TEST_F(LayoutTest, ScreenCanvasWorldPositionsAreScreenPixels) {
    Screen::SetSize(2560, 1440);  // twice the reference: two pixels per canvas unit
    Frame();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.f);
    RectTransform* r = Make("e", nullptr, {100, 50}, {10, 20});
    // At two pixels per unit the centre is 1280 + 20 by 720 + 40, and the half size is 100 by 50
    // pixels.
    ExpectRect(r->ScreenRect(), {1200, 710}, {1400, 810});
    const Vec3 p = r->transform()->Position();
    EXPECT_NEAR(p.x, 1300, 1e-3f);
    EXPECT_NEAR(p.y, 760, 1e-3f);

    // Code that moves the transform to a screen position (the joystick) is taken at its word ...
    r->transform()->SetPosition({100, 200, 0});
    EXPECT_NEAR(r->ScreenRect().Center().x, 100, 1e-3f);
    EXPECT_NEAR(r->ScreenRect().Center().y, 200, 1e-3f);
    // ... and survives the next layout pass.
    Frame();
    EXPECT_NEAR(r->ScreenRect().Center().x, 100, 1e-3f);
}

// The width asks for 2560 / 1280 = 2 and the height for 720 / 720 = 1. Halfway is the square root
// of 2 and not 1.5, so the blend is geometric.
TEST_F(LayoutTest, ScaleFactorBlendsWidthAndHeightMatches) {
    Screen::SetSize(2560, 720);
    struct {
        float match, factor;
    } cases[] = {{0.f, 2.f}, {1.f, 1.f}, {0.5f, std::sqrt(2.f)}};
    for (const auto& c : cases) {
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-5f) << c.match;
        // Canvas units times the factor must give back the real screen width, for example 1280 *
        // 2.
        EXPECT_NEAR(canvas->Size().x * c.factor, 2560.f, 1e-2f) << c.match;
    }
    canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.f);
}

// A phone held upright: the landscape layout turned fits inside the screen, whatever the match, so the
// canvas is at least the reference's short side wide and its long side high.
TEST_F(LayoutTest, AnUprightScreenFitsTheLayoutTurned) {
    struct {
        int width, height;
        float factor;
    } cases[] = {
        {360, 640, 0.5f}, {390, 844, 390.f / 720.f}, {412, 915, 412.f / 720.f}, {700, 720, 720.f / 1280.f}};
    for (const float match : {0.f, 0.5f, 1.f}) {
        canvas->SetMatchWidthOrHeight(match);
        for (const auto& c : cases) {
            Screen::SetSize(c.width, c.height);
            EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-5f) << c.width << "x" << c.height;
            EXPECT_GE(canvas->Size().x, 720.f - 1e-2f) << c.width << "x" << c.height;
            EXPECT_GE(canvas->Size().y, 1280.f - 1e-2f) << c.width << "x" << c.height;
        }
    }
    // Lying down, the match decides as before.
    Screen::SetSize(844, 390);
    canvas->SetMatchWidthOrHeight(0.f);
    EXPECT_NEAR(canvas->ScaleFactor(), 844.f / 1280.f, 1e-5f);
}

TEST_F(LayoutTest, ChildrenHangOnTheirParentAndFollowItsScale) {
    RectTransform* parent = Make("panel", nullptr, {400, 200});
    RectTransform* child = Make("corner", parent->transform(), {50, 50});
    child->SetAnchorPreset(AnchorPreset::TopRight);
    child->SetPivot({1, 1});
    child->SetAnchoredPosition({0, 0});
    ExpectRect(parent->ScreenRect(), {440, 260}, {840, 460}, "panel");
    // With pivot and anchor both at the top right, the child's corner sits on the panel's corner
    // at (840, 460).
    ExpectRect(child->ScreenRect(), {790, 410}, {840, 460}, "corner");
    parent->transform()->SetLocalScale(Vec3(0.5f));
    // The panel shrinks about its centre, so its corner moves to (640 + 100, 360 + 50) and the
    // child halves to 25 x 25.
    ExpectRect(child->ScreenRect(), {715, 385}, {740, 410}, "scaled corner");
    parent->SetSize({200, 100});  // the corner moves with the parent's top-right corner
    Frame();
    parent->transform()->SetLocalScale(Vec3(1.f));
    // At full scale again the panel is 200 x 100, which puts its corner at the same (740, 410),
    // but the child is back to 50 x 50.
    ExpectRect(child->ScreenRect(), {690, 360}, {740, 410}, "resized panel");
}

TEST_F(LayoutTest, WorldCanvasPlacesElementsInTheSceneWithItsScale) {
    Canvas* sign = MakeCanvas("Sign");
    sign->SetRenderMode(RenderMode::WorldSpace);
    sign->SetReferenceSize({400, 200});
    sign->SetWorldScale(0.01f);
    sign->transform()->SetPosition({5, 1, 0});
    RectTransform* r = Make("label", sign->transform(), {100, 50}, {50, 0});
    // Corner 0 is the lower left and corner 2 the one opposite. At 0.01 per unit the label's
    // centre is 0.5 right of the sign, at (5.5, 1), with half sizes of 0.5 and 0.25.
    auto corners = r->WorldCorners();
    EXPECT_NEAR(corners[0].x, 5.0f, 1e-5f);
    EXPECT_NEAR(corners[0].y, 0.75f, 1e-5f);
    EXPECT_NEAR(corners[2].x, 6.0f, 1e-5f);
    EXPECT_NEAR(corners[2].y, 1.25f, 1e-5f);
    EXPECT_TRUE(r->ScreenRect().Empty());  // not on the screen: not hit by the pointer either

    sign->transform()->SetEulerAngles({0, 90, 0});  // the canvas's x now runs along world -z
    corners = r->WorldCorners();
    // The midpoint of two opposite corners is the centre, which the turn carries from 0.5 along x
    // to -0.5 along z.
    const Vec3 centre = 0.5f * (corners[0] + corners[2]);
    EXPECT_NEAR(centre.x, 5.f, 1e-4f);
    EXPECT_NEAR(centre.z, -0.5f, 1e-4f);
    // Scaling the canvas object (a pop-up growing in) scales its contents with it.
    sign->transform()->SetLocalScale(Vec3(0.f));
    corners = r->WorldCorners();
    // At scale zero the corners must fall together into one point.
    EXPECT_NEAR(glm::length(corners[2] - corners[0]), 0.f, 1e-6f);
}

}  // namespace
