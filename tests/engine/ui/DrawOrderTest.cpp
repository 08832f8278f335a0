/*
 * Checks which UI elements are handed out for drawing, in which order, and with what alpha and
 * colour. Draw walks the drawables once and copies name, group alpha and final colour into a list,
 * so a test can compare results after the scene has changed. Changes to activity, groups or
 * interactability are read back without a frame, while pointer input and object destruction need
 * one first.
 */
#include "tests/engine/ui/UiFixture.h"

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/WorldText.h"

using namespace qv;
using namespace qv::test;

namespace {

// Turns the callback-style walk over drawables into lists that can be compared as a whole.
class DrawOrderTest : public UiTest {
  protected:
    struct Drawn {
        std::string name;
        float alpha;
        Vec4 color;
    };
    std::vector<Drawn> Draw() {
        std::vector<Drawn> out;
        ui.ForEachDrawable([&](const UIDrawItem& item) {
            out.push_back({item.element->gameObject()->Name(), item.groupAlpha,
                           item.element->DrawColor(item.groupAlpha)});
        });
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Drawn>& d) {
        std::vector<std::string> n;
        for (const auto& x : d) n.push_back(x.name);
        return n;
    }
};

// The canvas with the higher sort order is made first, so creation order would give a different
// list. Inside a canvas a parent comes before its child, and the child before the parent's next
// sibling: Panel, Title, Icon.
TEST_F(DrawOrderTest, CanvasesBySortOrderThenHierarchyDepthFirst) {
    Canvas* hud = MakeCanvas("Hud", 2);
    Canvas* back = MakeCanvas("Back", -1);
    RectTransform* panel = Make("Panel", nullptr, {100, 100});
    panel->gameObject()->AddComponent<UIImage>();
    Make<UIText>("Title", panel->transform(), {50, 20});
    Make<UIImage>("Icon", nullptr, {10, 10});
    Make<UIImage>("Score", hud->transform(), {10, 10});
    Make<UIImage>("Sky", back->transform(), {10, 10});
    Make<UIButton>("Invisible", nullptr, {10, 10});  // buttons draw through their images
    auto* hidden = Make<UIImage>("Hidden", nullptr, {10, 10});
    // An inactive object and, below, a disabled component are two separate ways to drop out of the
    // list.
    hidden->gameObject()->SetActive(false);
    Make<UIImage>("Off", nullptr, {10, 10})->SetEnabled(false);
    EXPECT_EQ(Names(Draw()), (std::vector<std::string>{"Sky", "Panel", "Title", "Icon", "Score"}));
    // Takes out Score, the one element on this canvas, and leaves the order of the others as it
    // was.
    hud->SetEnabled(false);
    EXPECT_EQ(Names(Draw()), (std::vector<std::string>{"Sky", "Panel", "Title", "Icon"}));
}

TEST_F(DrawOrderTest, GroupAlphasMultiplyDownAndFullyTransparentGroupsAreSkipped) {
    RectTransform* outer = Make("Outer", nullptr, {100, 100});
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    RectTransform* inner = Make("Inner", outer->transform(), {100, 100});
    inner->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* image = Make<UIImage>("Knob", inner->transform(), {10, 10});
    image->SetColor({1, 0, 0, 0.8f});
    auto drawn = Draw();
    // Stops the test here on a wrong count, because the next lines index the first entry.
    ASSERT_EQ(drawn.size(), 1u);
    // Two nested groups of 0.5 give 0.25, and the image's own alpha of 0.8 brings the final colour
    // to 0.2.
    EXPECT_FLOAT_EQ(drawn[0].alpha, 0.25f);
    EXPECT_FLOAT_EQ(drawn[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(image->GroupAlpha(), 0.25f);
    outerGroup->SetAlpha(0.f);
    // The product is now 0, so the image is not handed out at all, rather than handed out with
    // alpha 0.
    EXPECT_TRUE(Draw().empty());
    outerGroup->SetEnabled(false);  // a disabled group has no say
    EXPECT_FLOAT_EQ(image->GroupAlpha(), 0.5f);
}

TEST_F(DrawOrderTest, ButtonImagesAreTintedWhilePressedOrUnusable) {
    auto* button = Make<UIButton>("Button", nullptr, {100, 100});
    auto* image = button->gameObject()->AddComponent<UIImage>();
    const Vec4 normal = image->DrawColor();
    EXPECT_EQ(normal, Vec4(1.f));
    // The middle of the 1280 x 720 screen, where an element without an offset lies. The press
    // takes effect in the next Frame.
    Press({640, 360});
    Frame();
    const Vec4 pressed = image->DrawColor();
    EXPECT_LT(pressed.r, 1.f);
    // Pressing darkens the colour but leaves alpha alone; a button that cannot be used loses alpha
    // instead.
    EXPECT_FLOAT_EQ(pressed.a, 1.f);
    Release({640, 360});
    Frame();
    EXPECT_EQ(image->DrawColor(), normal);
    button->SetInteractable(false);
    EXPECT_LT(image->DrawColor().a, 1.f);
}

TEST_F(DrawOrderTest, WorldTextsAreListedWhileEnabled) {
    auto* a = GameObject::Create("A")->AddComponent<WorldText>();
    auto* b = GameObject::Create("B")->AddComponent<WorldText>();
    // Only A gets a text, yet B is listed too: being enabled decides, not having something to
    // show.
    a->SetText("15");
    std::vector<std::string> seen;
    auto collect = [&] {
        seen.clear();
        ui.ForEachWorldText([&](const WorldText& t) { seen.push_back(t.gameObject()->Name()); });
    };
    collect();
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
    a->gameObject()->SetActive(false);  // back in its pool
    collect();
    EXPECT_EQ(seen, (std::vector<std::string>{"B"}));
    Object::Destroy(b->gameObject());
    // Destruction is carried out by the frame, so the list is collected again only after it.
    Frame();
    collect();
    EXPECT_TRUE(seen.empty());
}

}  // namespace
