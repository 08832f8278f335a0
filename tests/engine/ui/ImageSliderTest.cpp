/*
 * Checks the arithmetic of filled images and sliders, in local units and in screen pixels. Image
 * tests set a fill or a picture and read the result straight back. Slider tests either set values
 * from code or push pointer events and run a frame, while a subscriber records each reported
 * value. The expected numbers come from a track 200 wide and 20 high in the middle of a 1280 x 720
 * screen.
 */
#include "tests/engine/ui/UiFixture.h"

#include <vector>

#include "engine/ui/UIImage.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UITexture.h"

using namespace qv;
using namespace qv::test;

namespace {

class ImageSliderTest : public UiTest {};

TEST_F(ImageSliderTest, LinearFillsShowTheirShareFromTheirOrigin) {
    auto* image = Make<UIImage>("bar", nullptr, {200, 20});  // local rect [-100, -10] .. [100, 10]
    // A quarter of the bar is 50 of its 200 units across or 5 of its 20 units up, measured from
    // the side the origin names. From the right that is 50 to 100, from the top 5 to 10.
    image->SetFillAmount(0.25f);
    struct {
        FillMethod method;
        FillOrigin origin;
        UIRect want;
    } cases[] = {
        {FillMethod::None, FillOrigin::Left, {{-100, -10}, {100, 10}}},
        {FillMethod::Horizontal, FillOrigin::Left, {{-100, -10}, {-50, 10}}},
        {FillMethod::Horizontal, FillOrigin::Right, {{50, -10}, {100, 10}}},
        {FillMethod::Vertical, FillOrigin::Bottom, {{-100, -10}, {100, -5}}},
        {FillMethod::Vertical, FillOrigin::Top, {{-100, 5}, {100, 10}}},
        {FillMethod::Radial360, FillOrigin::Top, {{-100, -10}, {100, 10}}},  // the sweep is the painter's
    };
    for (const auto& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        ExpectRect(image->FilledLocalRect(), c.want.min, c.want.max);
    }
    // Amounts outside 0 to 1 are clamped when they are set, so the getter returns the limit.
    image->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.f);
    image->SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.f);
}

TEST_F(ImageSliderTest, RunTimePixelsReplaceThePathAndClearingShowsPlainColour) {
    auto* image = Make<UIImage>("banner", nullptr, {100, 100});
    image->SetSprite("ui/banner.png");
    // Setting a path is enough to count as having a picture.
    EXPECT_TRUE(image->HasPicture());
    auto pixels = std::make_shared<UITexture>();
    pixels->width = pixels->height = 2;
    // Two by two pixels with four bytes each make 16 bytes.
    pixels->rgba.assign(16, 255);
    image->SetTexture(pixels);
    // The image hands back the same texture object it was given, not a copy of the pixels.
    EXPECT_EQ(image->Texture().get(), pixels.get());
    image->SetSprite("ui/other.png");  // a path replaces run-time pixels
    EXPECT_EQ(image->Texture(), nullptr);
    image->ClearSprite();
    EXPECT_FALSE(image->HasPicture());
}

class SliderTest : public UiTest {
  protected:
    UISlider* slider = Make<UISlider>("slider", nullptr, {200, 20});  // screen x 540 .. 740, y 350 .. 370
    std::vector<float> changes;
    void SetUp() override {
        slider->ValueChanged.Subscribe([this](float v) { changes.push_back(v); });
    }
};

// The second 4.4 is no change, 12 is cut to 10, turning on whole numbers leaves 10 as it is, and
// 6.6 becomes 7. The silent 2 changes the value but not the list, which gives three reports.
TEST_F(SliderTest, ValuesAreClampedRoundedAndReportedOnlyWhenTheyChange) {
    slider->SetMaxValue(10);
    slider->SetValue(4.4f);
    slider->SetValue(4.4f);
    slider->SetValue(12);
    slider->SetWholeNumbers(true);
    slider->SetValue(6.6f);
    slider->SetValueWithoutNotify(2);
    EXPECT_EQ(changes, (std::vector<float>{4.4f, 10.f, 7.f}));
    EXPECT_FLOAT_EQ(slider->Value(), 2.f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.2f);
    slider->SetMinValue(3);  // the value is clamped into the new range and reported
    EXPECT_FLOAT_EQ(slider->Value(), 3.f);
    EXPECT_FLOAT_EQ(changes.back(), 3.f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlongItsDirection) {
    // The track starts at x = 540, so (590 - 540) / 200 = 0.25. The move to 690 gives 0.75 in the
    // same way.
    Press({590, 360});  // a quarter of the way
    Frame();
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
    Move({690, 500});  // off the track vertically still drags
    Frame();
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
    // Past the end of the track the value stops at the maximum.
    Move({900, 360});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
    Release({900, 360});
    Frame();
    // A drag that was still alive would pull the value down to 0 here.
    Move({540, 360});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);  // released: no more drags

    // With the direction turned round, the press at 590 that gave 0.25 gives 1 - 0.25 = 0.75.
    slider->SetDirection(SliderDirection::RightToLeft);
    Press({590, 360});
    Frame();
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
    Release({590, 360});
    Frame();
    slider->SetInteractable(false);
    // This press would set 0.2 if the slider still reacted, so an unchanged 0.75 shows that it was
    // ignored.
    Press({700, 360});
    Frame();
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
}

// At 0.4 the fill covers 80 of 200 units: up to 540 + 80 = 620 on the screen and -100 + 80 = -20
// locally. The handle keeps its own size and is centred on that edge, and the slider's own fill
// and handle values must agree with the separate rectangles.
TEST_F(SliderTest, DrivesFillAndHandleRectangles) {
    RectTransform* fill = Make("fill", slider->transform(), {0, 0});
    RectTransform* handle = Make("handle", slider->transform(), {10, 30});
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetValue(0.4f);
    ExpectRect(fill->ScreenRect(), {540, 350}, {620, 370}, "fill");
    EXPECT_NEAR(handle->ScreenRect().Center().x, 620, 1e-3f);
    ExpectRect(slider->FilledLocalRect(), {-100, -10}, {-20, 10}, "own fill");
    EXPECT_NEAR(slider->HandleLocalPosition().x, -20, 1e-3f);
}

}  // namespace
