// Every text a player reads in the shipped content has its versions in the string table, so that the
// game speaks each of its languages everywhere.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Content.h"
#include "engine/ui/StringTable.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

// Scenes for the game's makers, not its players.
const std::set<std::string> kWorkshopScenes = {"Demo.scene.json", "Sample.scene.json",
                                               "ModelGallery.scene.json"};

// Numbers, signs and names read the same in every language.
bool NeedsWords(const std::string& text) {
    if (text == "TapTap") return false;
    for (unsigned char c : text)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

nlohmann::json ReadContent(const std::string& path) {
    std::ifstream in(Content::PathOf(path));
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false, true);
}

void Collect(const nlohmann::json& node, std::set<std::string>& texts) {
    if (node.is_object()) {
        const auto type = node.find("type");
        const bool textual = type != node.end() && type->is_string() &&
                             (*type == "UIText" || *type == "WorldText" || *type == "UIInputField");
        for (const auto& [key, value] : node.items()) {
            if (textual && (key == "_text" || key == "_placeholder") && value.is_string())
                texts.insert(value.get<std::string>());
            Collect(value, texts);
        }
    } else if (node.is_array()) {
        for (const auto& v : node) Collect(v, texts);
    }
}

TEST(StringCoverage, EveryTextOfTheShippedScenesAndPrefabsIsInTheTable) {
    StringTable::LoadFromContent();
    ASSERT_EQ(StringTable::Languages(), (std::vector<std::string>{"en", "zh-Hans"}));
    const std::vector<std::string> all = StringTable::AllTexts();
    const std::set<std::string> known(all.begin(), all.end());
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const auto& entry : fs::recursive_directory_iterator(Content::PathOf(folder))) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || !name.ends_with(".json") || kWorkshopScenes.count(name)) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const auto doc = nlohmann::json::parse(text.str(), nullptr, false, true);
            ASSERT_FALSE(doc.is_discarded()) << entry.path();
            std::set<std::string> texts;
            Collect(doc, texts);
            for (const std::string& t : texts) {
                if (!NeedsWords(t)) continue;
                EXPECT_TRUE(known.count(t)) << "\"" << t << "\" in " << entry.path()
                                            << ": give it its versions in content/strings/texts.json";
            }
        }
    }
}

// One thing, one word: the player meets the account, a worker's job, in many places and must know it for
// the same everywhere.
TEST(StringCoverage, EachThingHasOneWordInEveryText) {
    const struct {
        const char* language;
        const char* word;
        const char* notThis;
    } words[] = {
        {"zh-Hans", "帐号", "账号"},
        {"zh-Hans", "面粉贩", "面粉摊"},
        {"zh-Hans", "面包贩", "面包摊"},
        {"en", "Field hand", "Worker"},
    };
    const auto table = ReadContent("strings/texts.json");
    ASSERT_FALSE(table.is_discarded());
    for (const auto& w : words) {
        SCOPED_TRACE(w.word);
        bool used = false;
        for (const auto& entry : table["texts"]) {
            const std::string text = entry.value(w.language, "");
            EXPECT_EQ(text.find(w.notThis), std::string::npos) << "\"" << text << "\": say " << w.word;
            used = used || text.find(w.word) != std::string::npos;
        }
        EXPECT_TRUE(used);
    }
}

// The town's goal line is a goal and, for a purchase, its price after a colon: a goal of its own with a
// colon would read "Carry more: a bigger pack: 150 coins".
TEST(StringCoverage, TheTownsGoalsHaveNoColonOfTheirOwn) {
    const auto scene = ReadContent("scenes/Level1.scene.json");
    ASSERT_FALSE(scene.is_discarded());
    int goals = 0;
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            if (node.value("type", "") == "Guidance") {
                EXPECT_EQ(node.value("_priceFormat", ""), "{0}: {1} coins");
                for (const auto& step : node["_steps"]) {
                    const std::string hint = step.value("hint", "");
                    EXPECT_EQ(hint.find(':'), std::string::npos) << hint;
                    ++goals;
                }
            }
            for (const auto& [key, value] : node.items()) visit(value);
        } else if (node.is_array()) {
            for (const auto& v : node) visit(v);
        }
    };
    visit(scene);
    EXPECT_GT(goals, 20);
}

}  // namespace
}  // namespace qv
