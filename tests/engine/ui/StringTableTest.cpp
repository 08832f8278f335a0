/*
 * Tests the string table's lookup, its effect on labels, the choice of a starting language and the
 * refusal of malformed tables. The table, the language in use and the preferences are static
 * state, so the fixture loads a small two-language table with English in use before each test and
 * clears the table afterwards. Tests then switch language and check what translations, formatted
 * texts and labels show.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/UIText.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TempDir.h"

namespace qv::test {
namespace {

constexpr const char* kTable = R"({ "languages": ["en", "zh-Hans"], "texts": [
    { "en": "Gift code", "zh-Hans": "礼包码" },
    { "en": "Castle Defense", "zh-Hans": "城堡保卫战" },
    { "en": "Redeemed: {0}", "zh-Hans": "领取成功：{0}" } ] })";

class StringTableTest : public UiTest {
  protected:
    // The language is set after the load because a language the table lacks is refused. The data
    // path comes before the preferences are reloaded, and the temporary directory, being a member,
    // already exists when this body runs.
    StringTableTest() {
        Application::SetPersistentDataPath(data.String());
        Preferences::Reload();
        StringTable::Load(kTable);
        StringTable::SetLanguage("en");
    }
    ~StringTableTest() override { StringTable::Clear(); }
    TempDir data{"qv_strings"};
};

TEST_F(StringTableTest, ATextIsFoundByAnyOfItsVersionsAndShownInTheLanguageInUse) {
    const std::string gift = "礼包码", castle = "Castle Defense", other = "1,250", message = "请稍后再试";
    EXPECT_EQ(StringTable::Translate(gift), "Gift code");
    EXPECT_EQ(StringTable::Translate(castle), "Castle Defense");
    // Comparing addresses shows that a miss returns the argument itself, not a copy. A caller must
    // therefore keep the string alive as long as it uses the result, which is why the inputs here
    // are named variables.
    EXPECT_EQ(&StringTable::Translate(other), &other) << "a text the table lacks shows as it is";
    StringTable::SetLanguage("zh-Hans");
    EXPECT_EQ(StringTable::Translate(gift), "礼包码") << "the Chinese text stays exactly as it was";
    EXPECT_EQ(StringTable::Translate(castle), "城堡保卫战");
    EXPECT_EQ(StringTable::Translate(message), message);
    EXPECT_EQ(StringTable::Format("Redeemed: {0}", {"金币 ×100"}), "领取成功：金币 ×100");
    // Pattern and arguments are looked up separately: "Gift code" is in the table and gets
    // translated, while the coin text above is not and goes in unchanged.
    EXPECT_EQ(StringTable::Format("Redeemed: {0}", {"Gift code"}), "领取成功：礼包码") << "arguments too";
    // With two arguments, {9} has no value and {x} is no index, so both stay in the text as
    // written.
    EXPECT_EQ(StringTable::Substitute("{1}-{0}-{9}-{x}", {"a", "b"}), "b-a-{9}-{x}");
}

TEST_F(StringTableTest, LabelsFollowTheLanguageAndKeepTheTextTheyWereGiven) {
    auto* label = GameObject::Create("Label")->AddComponent<UIText>();
    label->SetText("礼包码");
    auto* sign = GameObject::Create("Sign")->AddComponent<WorldText>();
    sign->SetText("Castle Defense");
    auto* result = GameObject::Create("Result")->AddComponent<UIText>();
    result->SetTextFormat("领取成功：{0}", {"金币 ×100"});
    EXPECT_EQ(label->DisplayText(), "Gift code");
    EXPECT_EQ(result->DisplayText(), "Redeemed: 金币 ×100");
    // No label is given its text again after the switch, so DisplayText has to follow the language
    // by itself while Text keeps returning Chinese.
    StringTable::NextLanguage();
    EXPECT_EQ(StringTable::Language(), "zh-Hans");
    EXPECT_EQ(label->DisplayText(), "礼包码");
    EXPECT_EQ(sign->DisplayText(), "城堡保卫战");
    EXPECT_EQ(result->DisplayText(), "领取成功：金币 ×100");
    EXPECT_EQ(result->Text(), "领取成功：金币 ×100");
    EXPECT_EQ(label->Text(), "礼包码");
}

TEST_F(StringTableTest, TheFirstStartFollowsTheLocaleAndTheChoiceIsKept) {
    struct Case {
        const char* locale;
        const char* language;
    };
    for (const Case c : {Case{"zh_CN.UTF-8", "zh-Hans"}, Case{"zh-TW", "zh-Hans"}, Case{"en_US.UTF-8", "en"},
                         Case{"C", "en"}, Case{"", "en"}, Case{"de-DE", "en"}}) {
        // ChooseLanguage stores its result and prefers a stored one over the locale. Without this
        // delete, the zh-Hans stored by the first case would still win for "en_US.UTF-8".
        Preferences::DeleteKey(StringTable::kPreferenceKey);
        StringTable::ChooseLanguage(c.locale);
        EXPECT_EQ(StringTable::Language(), c.language) << c.locale;
        EXPECT_EQ(Preferences::GetString(StringTable::kPreferenceKey), c.language) << c.locale;
    }
    StringTable::SetLanguage("zh-Hans");
    StringTable::ChooseLanguage("en_GB.UTF-8");
    EXPECT_EQ(StringTable::Language(), "zh-Hans") << "the player's choice outlives the locale";

    LogCapture log;
    // An unknown language is logged as an error and leaves the current one in use; nothing is
    // thrown.
    StringTable::SetLanguage("fr");
    EXPECT_EQ(StringTable::Language(), "zh-Hans");
    EXPECT_TRUE(log.Contains("The language 'fr' is not in the string table", LogLevel::Error));
}

TEST_F(StringTableTest, ABrokenTableIsRefusedWithWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "must be an object"},
        {R"({"languages": [], "texts": []})", "no languages"},
        {R"({"languages": ["en", "zh-Hans"], "texts": [{"en": "Hi"}]})", "text 0 has no \"zh-Hans\""},
        {R"({"languages": ["en"], "texts": [{"en": 3}]})", "text 0 has no \"en\""},
    };
    for (const auto& [json, message] : cases) {
        try {
            StringTable::Load(json, "texts.json");
            // Reached only when Load accepts the broken table instead of throwing.
            ADD_FAILURE() << json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("texts.json"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(StringTable::Translate(std::string("礼包码")), "Gift code") << "the table in use stays";
}

}  // namespace
}  // namespace qv::test
