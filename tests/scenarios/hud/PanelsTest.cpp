// The screens that open over the town (banners, gift code, real-name form, play stopped, pause menu, away
// earnings) on the screens players hold: every window, button, field and text of each lies whole on the
// screen, so nothing is cut and every button can be pressed, a phone held upright included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISelectable.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

class Panels : public test::TownTest {};

// A child by name, shown or not.
GameObject* ChildNamed(GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (Transform* child : parent->transform()->Children())
        if (child->gameObject()->Name() == name) return child->gameObject();
    return nullptr;
}

void ExpectOnScreen(const RectTransform& rect, const UIRect& screen, const std::string& what) {
    const UIRect r = rect.ScreenRect();
    const float slack = 0.5f;
    EXPECT_TRUE(r.min.x >= screen.min.x - slack && r.min.y >= screen.min.y - slack &&
                r.max.x <= screen.max.x + slack && r.max.y <= screen.max.y + slack)
        << what << " lies at " << r.min.x << ", " << r.min.y << " .. " << r.max.x << ", " << r.max.y;
}

TEST_F(Panels, EveryControlOfEveryPanelIsOnTheScreenAtEveryShape) {
    const struct { int width, height; } screens[] = {{1280, 720}, {1024, 768}, {720, 1280}, {1080, 2340}};
    const struct {
        const char* parent;
        const char* panel;
    } panels[] = {
        {"Entry Screen", "Activities Panel"},
        {"Entry Screen", "Gift Code Panel"},
        {"Entry Screen", "Real Name Panel"},
        {"Entry Screen/Play Stopped", "Panel"},
        {"Pause Menu", "Panel"},
        {"Away Earnings", "Panel"},
    };
    test::Scenario s({.dataDir = dataDir});
    ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
    for (const auto& screen : screens) {
        const std::string shape = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        SCOPED_TRACE(shape);
        Screen::SetSize(screen.width, screen.height);
        const UIRect whole{Vec2(0.f),
                           Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height))};
        for (const auto& p : panels) {
            SCOPED_TRACE(p.panel);
            GameObject* panel = ChildNamed(s.Find(p.parent), p.panel);
            ASSERT_NE(panel, nullptr) << p.parent;
            panel->SetActive(true);
            s.Step(2);
            std::vector<UISelectable*> controls;
            panel->GetComponentsInChildren(controls);
            EXPECT_FALSE(controls.empty());
            std::vector<RectTransform*> parts;  // windows, titles, labels, buttons, fields
            panel->GetComponentsInChildren(parts);
            for (const RectTransform* part : parts)
                ExpectOnScreen(
                    *part, whole,
                    part->transform()->Parent()->gameObject()->Name() + "/" + part->gameObject()->Name());
            panel->SetActive(false);
            s.Step(1);
        }
    }
    Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace qv
