// The pause menu in the real town, from boot: Escape freezes the town (the player stands however the
// joystick is dragged, the wheat field stops), resume lets it go on; the volumes and the frame-rate cap
// chosen in the menu are there again at the next start.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISlider.h"
#include "gameplay/menus/PauseMenu.h"
#include "gameplay/processors/spawners/PickableSpawner.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

using TownMenu = test::TownTest;

TEST_F(TownMenu, EscapeFreezesTheTownAndTheChosenSettingsAreThereAtTheNextStart) {
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        auto* menu = s.Get<PauseMenu>("Pause Menu");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Application::TargetFrameRate(), 60);

        s.Press(kTouch);
        s.Step();
        s.DragTo(kTouch + Vec2(kDrag, 0.f));
        s.Step(10);
        const Vec2 walking = Where(s);
        ASSERT_GT(walking.x, 0.05f) << "the drag walks the player east";
        s.PressKey(Key::Escape);
        ASSERT_TRUE(menu->IsOpen());
        const int piled = s.Get<PickableSpawner>("Wheat Field")->PileCount();
        s.RunFor(2.0);
        EXPECT_EQ(Time::TimeScale(), 0.f);
        EXPECT_LT(glm::length(Where(s) - walking), 0.2f) << "the town stands still";
        EXPECT_EQ(s.Get<PickableSpawner>("Wheat Field")->PileCount(), piled);
        s.Release();
        s.Step();

        ASSERT_TRUE(s.Get<UIButton>("Pause Menu/Panel/Frame Rate")->Click());  // 60 -> 120
        s.Get<UISlider>("Pause Menu/Panel/Music Volume")->SetValue(0.25f);
        s.Get<UISlider>("Pause Menu/Panel/Sound Volume")->SetValue(0.5f);
        s.PressKey(Key::Escape);
        EXPECT_FALSE(menu->IsOpen());
        EXPECT_EQ(Time::TimeScale(), 1.f);
        s.RunFor(1.0);
        EXPECT_GT(s.Get<PickableSpawner>("Wheat Field")->PileCount(), piled) << "and goes on";
        s.Quit();
    }
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_EQ(Application::TargetFrameRate(), 120);
        EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0.25f);
        EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.5f);
    }
    Application::SetTargetFrameRate(60);
}

}  // namespace
}  // namespace qv
