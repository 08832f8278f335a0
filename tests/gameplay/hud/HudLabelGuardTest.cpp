// World labels and world canvases under the top bar's band are left out of the drawing, and so are world
// labels cut by the screen's edges; everything else draws, and what moves out of the band draws again.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WorldText.h"
#include "gameplay/hud/HudLabelGuard.h"

namespace qv {
namespace {

// Sets up a 1280 by 720 screen, one camera and a guard with a band of 76, so the band covers the
// heights from 644 to 720, counted from the bottom. The tests place things by pixel and read
// Culled after a frame.
class HudLabelGuardTest : public ::testing::Test {
  protected:
    HudLabelGuardTest() {
        Screen::SetSize(1280, 720);
        GameObject* eye = GameObject::Create("Camera");
        camera = eye->AddComponent<Camera>();
        camera->SetFieldOfView(40.f);
        guard = GameObject::Create("HUD Guard")->AddComponent<HudLabelGuard>();
        guard->SetTopBand(76.f);
    }
    // A label facing the camera, at a point of the screen (pixels from the bottom-left) 20 units away.
    WorldText* LabelAt(Vec2 screen, const char* text = "Castle Defense") {
        // Inactive until its text, size and billboard are set, so the label wakes fully
        // configured.
        GameObject* o = GameObject::CreateInactive("Label");
        o->transform()->SetPosition(camera->ScreenToWorldPoint(Vec3(screen, 20.f)));
        auto* t = o->AddComponent<WorldText>();
        t->SetText(text);
        t->SetFontSize(0.5f);
        t->SetBillboard(true);
        o->SetActive(true);
        return t;
    }

    // The first member, so it is built before the constructor's body creates objects, and
    // destroyed after the other members.
    Engine engine;
    Camera* camera = nullptr;
    HudLabelGuard* guard = nullptr;
};

TEST_F(HudLabelGuardTest, LabelsUnderTheBandOrCutByAnEdgeAreLeftOut) {
    // The band's lower edge is at 720 - 76 = 644. A label centred at 614 clears it, while one
    // centred on 644 has its upper half beneath the band and is left out. Near the left and bottom
    // edges the centre is still on screen, but part of the text is not.
    const struct {
        const char* name;
        Vec2 at;
        bool culled;
    } cases[] = {
        {"in the middle", {640.f, 360.f}, false},
        {"just below the band", {640.f, 720.f - 76.f - 30.f}, false},
        {"in the band", {640.f, 700.f}, true},
        {"half under the band", {640.f, 720.f - 76.f}, true},
        {"cut by the left edge", {10.f, 360.f}, true},
        {"cut by the bottom edge", {640.f, 2.f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorldText* label = LabelAt(c.at);
        engine.Frame(1.f / 60.f);
        EXPECT_EQ(label->Culled(), c.culled);
        // Each row has the screen to itself: the label is destroyed and a frame run before the
        // next one is placed.
        Object::Destroy(label->gameObject());
        engine.Frame(1.f / 60.f);
    }
    EXPECT_NEAR(guard->BandHeight(), 76.f, 1e-3f);
    Screen::SetSize(2560, 1440);
    // No frame runs after the resize, so the height follows the current screen size when asked:
    // 1440 is twice 720, and 76 becomes 152.
    EXPECT_NEAR(guard->BandHeight(), 152.f, 1e-3f) << "the band scales with the screen";
    Screen::SetSize(1280, 720);
}

TEST_F(HudLabelGuardTest, AWorldCanvasInTheBandIsLeftOutUntilItMovesOut) {
    GameObject* sign = GameObject::CreateInactive("Sign");
    auto* canvas = sign->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    canvas->SetReferenceSize(Vec2(100.f, 100.f));
    // 100 reference units at 0.01 make a sign one world unit wide and high.
    canvas->SetWorldScale(0.01f);
    sign->transform()->SetPosition(camera->ScreenToWorldPoint(Vec3(640.f, 710.f, 20.f)));
    sign->SetActive(true);
    engine.Frame(1.f / 60.f);
    EXPECT_TRUE(canvas->Culled());
    sign->transform()->SetPosition(camera->ScreenToWorldPoint(Vec3(640.f, 360.f, 20.f)));
    engine.Frame(1.f / 60.f);
    EXPECT_FALSE(canvas->Culled());
    // Back into the band first, as the last check would mean nothing for a canvas that was already
    // drawing.
    sign->transform()->SetPosition(camera->ScreenToWorldPoint(Vec3(640.f, 710.f, 20.f)));
    engine.Frame(1.f / 60.f);
    ASSERT_TRUE(canvas->Culled());
    // No frame follows, so the guard has to release what it left out at the moment it is switched
    // off.
    guard->gameObject()->SetActive(false);
    EXPECT_FALSE(canvas->Culled()) << "without the guard everything draws";
}

}  // namespace
}  // namespace qv
