/*
 * Drives buttons, labels, images and canvas groups with simulated pointer input and counts the
 * clicks that arrive. Each press, move or release is queued by the fixture and takes effect when
 * the next frame runs, so the state between two frames can be changed to test a press that is
 * interrupted. Positions are screen pixels with (640, 360) at the centre, and y grows upward. The
 * tests settle which element gets the pointer when several overlap: by canvas order, then sibling
 * order, and for signs in the world by distance along the camera ray.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Camera.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

using namespace qv;
using namespace qv::test;

namespace {

class PointerTest : public UiTest {
  protected:
    // Listeners hold a reference to the counter, so it has to outlive the last click its button
    // can receive.
    struct Counter {
        int clicks = 0;
    };
    // A button with an image, 200 x 100 centred at `offset` from the screen centre (640, 360).
    UIButton* MakeButton(const char* name, Counter& counter, Vec2 offset = Vec2(0.f),
                         Transform* parent = nullptr) {
        auto* button = Make<UIButton>(name, parent, {200, 100}, offset);
        button->gameObject()->AddComponent<UIImage>();
        button->OnClick.Subscribe([&counter] { ++counter.clicks; });
        return button;
    }
};

TEST_F(PointerTest, AClickNeedsPressAndReleaseOverTheSameButton) {
    Counter a, b;
    MakeButton("A", a, {-200, 0});  // x 340 .. 540
    MakeButton("B", b, {200, 0});   // x 740 .. 940
    // The gap between the buttons, x 540 .. 740, serves as empty screen: (640, 360) hits neither.
    struct {
        const char* name;
        Vec2 press, release;
        int a, b;
    } cases[] = {
        {"inside", {400, 360}, {420, 380}, 1, 0},       {"dragged off", {400, 360}, {640, 360}, 0, 0},
        {"dragged onto", {640, 360}, {400, 360}, 0, 0}, {"from one to another", {400, 360}, {800, 360}, 0, 0},
        {"other button", {800, 360}, {800, 360}, 0, 1},
    };
    for (const auto& c : cases) {
        // Both counts restart for each row, so a stray click cannot carry over into the next one.
        a.clicks = b.clicks = 0;
        // The frames in between make the press, the move and the release arrive as separate steps.
        Press(c.press);
        Frame();
        Move(c.release);
        Frame();
        Release(c.release);
        Frame();
        EXPECT_EQ(a.clicks, c.a) << c.name;
        EXPECT_EQ(b.clicks, c.b) << c.name;
    }
}

TEST_F(PointerTest, TheTopmostElementTakesThePointer) {
    Counter back, front, top;
    MakeButton("Back", back);
    UIButton* frontButton = MakeButton("Front", front, {50, 0});  // later sibling: drawn over Back
    Canvas* overlay = MakeCanvas("Overlay", 5);
    MakeButton("Top", top, {-80, 0}, overlay->transform());
    Click({560, 360});  // Top (x 460 .. 660) covers both
    Click({700, 360});  // Front (x 590 .. 790) covers Back
    Click({545, 360});  // Top again, over Back only
    EXPECT_EQ(top.clicks, 2);
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 0);

    overlay->SetSortOrder(-1);  // now beneath the first canvas
    // With the overlay lowest, x 560 falls on Back (540 .. 740) but not on Front (590 .. 790).
    Click({560, 360});
    EXPECT_EQ(back.clicks, 1);
    frontButton->transform()->SetSiblingIndex(0);  // Front goes behind Back
    // x 700 lies on both buttons. Back is now the later sibling and takes the click that Front
    // took before.
    Click({700, 360});
    EXPECT_EQ(back.clicks, 2);
    EXPECT_EQ(front.clicks, 1);
}

TEST_F(PointerTest, LabelsOnAButtonClickItAndNonTargetsLetThePointerThrough) {
    Counter c;
    UIButton* button = MakeButton("Button", c);
    // The label is a child of the button and covers its centre, so the click hits the text first
    // and has to reach the button from there.
    Make<UIText>("Label", button->transform(), {180, 80})->SetText("Go");
    Click({640, 360});
    EXPECT_EQ(c.clicks, 1);

    auto* glass = Make<UIImage>("Glass", nullptr, {400, 400});  // on top of the button
    // An image has no click of its own, yet as a raycast target it still keeps the pointer from
    // the button below.
    Click({640, 360});
    EXPECT_EQ(c.clicks, 1);
    EXPECT_TRUE(ui.IsPointerOverUI());
    glass->SetRaycastTarget(false);
    Click({640, 360});
    EXPECT_EQ(c.clicks, 2);
    // The target flag is restored first, so the inactive object alone explains why the next click
    // gets through.
    glass->SetRaycastTarget(true);
    glass->gameObject()->SetActive(false);
    Click({640, 360});
    EXPECT_EQ(c.clicks, 3);
    Move({10, 10});
    Frame();
    EXPECT_FALSE(ui.IsPointerOverUI());
}

TEST_F(PointerTest, CanvasGroupsBlockOrPassThePointer) {
    Counter under, over;
    MakeButton("Under", under);
    // The panel is made after Under and so lies above it as a later sibling; Over sits inside the
    // panel.
    RectTransform* panel = Make("Panel", nullptr, {400, 400});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    UIButton* overButton = MakeButton("Over", over, {0, 0}, panel->transform());

    group->SetInteractable(false);  // Over ignores the pointer but still covers Under
    Click({640, 360});
    EXPECT_EQ(over.clicks, 0);
    EXPECT_EQ(under.clicks, 0);
    EXPECT_FALSE(overButton->IsInteractable());
    // A click from code is refused for the same reason as a pointer click: the group above the
    // button is not interactable.
    EXPECT_FALSE(overButton->Click());

    group->SetBlocksRaycasts(false);  // the pointer passes through the whole group
    // Over is still not interactable here; what changed is that the group no longer stops the
    // pointer, so Under receives it.
    Click({640, 360});
    EXPECT_EQ(under.clicks, 1);

    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    Click({640, 360});
    EXPECT_EQ(over.clicks, 1);
}

TEST_F(PointerTest, AButtonThatBecomesUnusableDuringThePressDoesNotClick) {
    Counter c;
    UIButton* button = MakeButton("Button", c);
    Press({640, 360});
    Frame();
    EXPECT_TRUE(button->IsPressed());
    button->gameObject()->SetActive(false);
    // This frame runs while the button is inactive. The press is lost for good: activating the
    // button again before the release does not bring it back.
    Frame();
    button->gameObject()->SetActive(true);
    Release({640, 360});
    Frame();
    EXPECT_EQ(c.clicks, 0);
    EXPECT_FALSE(button->IsPressed());

    Press({640, 360});
    Frame();
    // No frame runs between this change and the release, so the button has to be checked when the
    // release is handled, not just when the press was.
    button->SetInteractable(false);
    Release({640, 360});
    Frame();
    EXPECT_EQ(c.clicks, 0);
}

TEST_F(PointerTest, CodeClicksRunListenersAndDesignerBindings) {
    Counter c;
    UIButton* button = MakeButton("Button", c);
    auto* fade = GameObject::Create("Fade")->AddComponent<CanvasGroup>();
    // The binding names its component type and method as strings and carries a fixed argument. A
    // successful Add is required, or the alpha check below would prove nothing.
    ASSERT_TRUE(button->BoundOnClick().Add(fade, "CanvasGroup", "SetAlpha", MethodArg(0.25f)));
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(c.clicks, 1);
    EXPECT_FLOAT_EQ(fade->Alpha(), 0.25f);
    button->SetEnabled(false);
    // A disabled button reports false and runs no listener, so the count stays at 1.
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(PointerTest, AClickHandlerMayDestroyItsButton) {
    UIButton* button = Make<UIButton>("Once", nullptr, {100, 100});
    int clicks = 0;
    button->OnClick.Subscribe([&] {
        ++clicks;
        // The button is destroyed while its own event is still being raised, so raising it must
        // survive the loss of its owner.
        Object::Destroy(button->gameObject());
    });
    Click({640, 360});
    // The second click lands where the button was and must find nothing there.
    Click({640, 360});
    EXPECT_EQ(clicks, 1);
}

}  // namespace

// Signs in the world take the pointer through the main camera: the nearest sign along the ray, and
// only where no screen control is hit.
TEST_F(PointerTest, WorldCanvasButtonsAreClickedThroughTheMainCamera) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform()->SetPosition(Vec3(0.f, 2.f, -10.f));
    const Camera* camera = cameraObject->AddComponent<Camera>();
    // Builds a sign whose canvas is 300 x 200 units at scale 0.01, thus 3 x 2 in the world, with a
    // button in the middle.
    auto sign = [&](const char* name, const Vec3& at, Counter& counter) {
        Canvas* c = MakeCanvas(name);
        c->SetRenderMode(RenderMode::WorldSpace);
        c->SetReferenceSize({300, 200});
        c->SetWorldScale(0.01f);
        c->transform()->SetPosition(at);
        c->transform()->SetEulerAngles(Vec3(0.f, 20.f, 0.f));   // a little turned: still hit exactly
        MakeButton("Buy", counter, Vec2(0.f), c->transform());  // 2 x 1 units
        return c;
    };
    Counter nearSign, farSign, screen;
    Canvas* nearCanvas = sign("Near", Vec3(0.f, 2.f, 0.f), nearSign);
    sign("Far", Vec3(1.f, 2.f, 5.f), farSign);
    // Clicks are aimed by projecting world points through the camera, so the cases hold whatever
    // its field of view is.
    auto pixel = [&](const Vec3& world) { return Vec2(camera->WorldToScreenPoint(world)); };
    const Vec3 right = nearCanvas->transform()->Right();
    // The button reaches 1 unit to each side of the sign's centre, so 0.95 is on it and 1.1 is off
    // it. At 0.95 the ray would also cross Far's button behind, which shows that the nearer sign
    // wins. At 1.1 it passes Near's button and meets Far about 0.6 right of its centre. A height
    // of 3.2 clears Near's button, whose top is at 2.5.
    const struct {
        const char* name;
        Vec3 at;
        int nearClicks, farClicks;
    } cases[] = {
        {"the near sign's centre", Vec3(0.f, 2.f, 0.f), 1, 0},
        {"just inside its edge", Vec3(0.f, 2.f, 0.f) + 0.95f * right, 1, 0},
        {"past its edge, on the far sign behind", Vec3(0.f, 2.f, 0.f) + 1.1f * right, 0, 1},
        {"above both", Vec3(0.f, 3.2f, 0.f), 0, 0},
    };
    for (const auto& c : cases) {
        nearSign.clicks = farSign.clicks = 0;
        Click(pixel(c.at));
        EXPECT_EQ(nearSign.clicks, c.nearClicks) << c.name;
        EXPECT_EQ(farSign.clicks, c.farClicks) << c.name;
    }
    // A screen button over the sign takes the click; a hidden sign takes none.
    UIButton* over = MakeButton("Screen", screen, pixel(Vec3(0.f, 2.f, 0.f)) - Vec2(640.f, 360.f));
    nearSign.clicks = 0;
    Click(pixel(Vec3(0.f, 2.f, 0.f)));
    EXPECT_EQ(screen.clicks, 1);
    EXPECT_EQ(nearSign.clicks, 0);
    Object::Destroy(over->gameObject());
    nearCanvas->gameObject()->SetActive(false);
    // The ray through Near's centre passes Far about 1.06 left of its centre, just outside the
    // button, so neither count rises.
    Click(pixel(Vec3(0.f, 2.f, 0.f)));
    EXPECT_EQ(nearSign.clicks + farSign.clicks, 0);
}
