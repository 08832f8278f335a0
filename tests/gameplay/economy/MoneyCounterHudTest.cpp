// The shipped money counter: when a coin arrives the icon bounces, and at every moment of the bounce it
// stays inside its panel and clear of the balance's digits.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/economy/ResourceTargetImage.h"

namespace qv {
namespace {

TEST(MoneyCounterHud, TheIconsBounceStaysInsideItsPanelAndOffTheDigits) {
    Engine engine;
    Screen::SetSize(1280, 720);
    GameObject* hud = Assets::LoadPrefab("prefabs/economy/MoneyCounter")->Instantiate();
    ASSERT_NE(hud, nullptr);
    auto rectOf = [&](const char* name) {
        Transform* t = hud->transform()->Find(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr;
    };
    RectTransform* panel = rectOf("Panel");
    RectTransform* icon = rectOf("Coin Icon");
    RectTransform* amount = rectOf("Amount");
    ASSERT_TRUE(panel && icon && amount);
    engine.Frame(1.f / 60.f);
    const float rest = icon->ScreenRect().Size().x;
    auto* target = hud->GetComponentInChildren<ResourceTargetImage>();
    ASSERT_NE(target, nullptr);
    target->PlayFeedback();
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        engine.Frame(1.f / 60.f);
        const UIRect r = icon->ScreenRect(), p = panel->ScreenRect();
        widest = std::max(widest, r.Size().x);
        EXPECT_TRUE(p.Contains(r.min) && p.Contains(r.max)) << "frame " << i;
        EXPECT_LE(r.max.x, amount->ScreenRect().min.x) << "frame " << i;
    }
    EXPECT_GT(widest, rest * 1.1f) << "it does bounce";
}

}  // namespace
}  // namespace qv
