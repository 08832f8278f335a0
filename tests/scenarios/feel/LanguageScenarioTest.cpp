// The game's languages in the real town, from boot: a first start on a Chinese system speaks Chinese
// (the town's signs and the pause menu); the pause menu's language button switches to English at once,
// and English is what the next start speaks, whatever the system says.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Preferences.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "tests/scenarios/Town.h"

namespace qv {
namespace {

using Languages = test::TownTest;

const std::string& Shown(test::Scenario& s, const std::string& path) {
    static const std::string none = "(missing)";
    const UIText* text = s.Get<UIText>(path);
    return text ? text->DisplayText() : none;
}

TEST_F(Languages, AChineseSystemStartsInChineseAndThePauseMenuSwitchesForGood) {
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_EQ(StringTable::Language(), "zh-Hans");
        ASSERT_TRUE(s.Get<UIButton>("Entry Screen/Account Button")->Click());  // the gift button is under it
        EXPECT_EQ(Shown(s, "Entry Screen/Account Button/Label"), "帐号");
        s.PressKey(Key::Escape);
        EXPECT_EQ(Shown(s, "Pause Menu/Panel/Title"), "已暂停");
        EXPECT_EQ(Shown(s, "Pause Menu/Panel/Resume/Label"), "继续游戏");
        EXPECT_EQ(Shown(s, "Pause Menu/Panel/Language/Label"), "语言：简体中文");
        EXPECT_EQ(Shown(s, "Entry Screen/Gift Button/Label"), "礼包码")
            << "the Chinese texts stay as they were";

        ASSERT_TRUE(s.Get<UIButton>("Pause Menu/Panel/Language")->Click());
        EXPECT_EQ(Shown(s, "Pause Menu/Panel/Title"), "Paused");
        EXPECT_EQ(Shown(s, "Pause Menu/Panel/Language/Label"), "Language: English");
        EXPECT_EQ(Shown(s, "Entry Screen/Gift Button/Label"), "Gift code");
        EXPECT_EQ(Preferences::GetString(StringTable::kPreferenceKey), "en");
        s.PressKey(Key::Escape);
        s.Quit();
    }
    {
        test::Scenario s({.dataDir = dataDir});
        ASSERT_NO_FATAL_FAILURE(WaitForTown(s));
        EXPECT_EQ(StringTable::Language(), "en") << "the player's choice, not the system's";
        ASSERT_TRUE(s.Get<UIButton>("Entry Screen/Account Button")->Click());
        EXPECT_EQ(Shown(s, "Entry Screen/Gift Button/Label"), "Gift code");
    }
    ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace qv
