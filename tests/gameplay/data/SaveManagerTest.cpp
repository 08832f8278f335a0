#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/SaveFileReader.h"
#include "gameplay/data/SaveManager.h"
#include "gameplay/data/UniqueIntListVariable.h"
#include "tests/gameplay/data/SaveManagerFixture.h"
#include "tests/support/TempContent.h"

using namespace qv;
using namespace qv::test;
namespace fs = std::filesystem;

namespace {

TEST_F(SaveManagerTest, FirstStartTakesInitialValuesAndWritesNothing) {
    auto m = Manager();
    EXPECT_EQ(m->SavePath(), SavePath());
    int changed = 0;
    money->ValueChanged.Subscribe([&](int32_t) { ++changed; });
    m->RestoreAll();
    EXPECT_EQ(money->RuntimeValue(), 250);
    EXPECT_EQ(level->RuntimeValue(), 0);
    EXPECT_EQ(*tools->RuntimeValue(), IntList{0});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(restoreCompleted, 1);
    EXPECT_FALSE(fs::exists(SavePath()));
}

// With and without a file: every value in list order, each raising its change, then one completion.
TEST_F(SaveManagerTest, RestoresInListOrderAndThenRaisesRestoreCompleted) {
    for (bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "from the file" : "first start");
        auto m = Manager({tools, money, level});
        std::vector<std::string> order;
        money->ValueChanged.Subscribe([&](int32_t) { order.push_back("money"); });
        level->ValueChanged.Subscribe([&](int32_t) { order.push_back("level"); });
        tools->ValueChanged.Subscribe([&](const IntListPtr&) { order.push_back("tools"); });
        m->RestoreCompleted.Subscribe([&] { order.push_back("completed"); });
        m->RestoreAll();
        EXPECT_EQ(order, (std::vector<std::string>{"tools", "money", "level", "completed"}));
        EXPECT_EQ(fs::exists(SavePath()), withFile);
        ASSERT_TRUE(m->SaveAll());
        money->ValueChanged.Clear();
        level->ValueChanged.Clear();
        tools->ValueChanged.Clear();
    }
}

// A file from a newer version of the game is read as usual, said to be newer, and written back with its
// version number; an older or equal one is written as version 0.
TEST_F(SaveManagerTest, TheVersionOfANewerFileIsKept) {
    const std::string version = "\"Version\": 0,";
    for (int fileVersion : {12, -3}) {
        SCOPED_TRACE(fileVersion);
        fs::remove(SavePath());
        auto m = Manager();
        m->RestoreAll();
        money->SetRuntimeValue(31);
        ASSERT_TRUE(m->SaveAll());
        const std::string text =
            Replace(FileText(), version, "\"Version\": " + std::to_string(fileVersion) + ",");
        WriteFile(text);

        money->SetRuntimeValue(0);
        LogCapture log;
        auto restarted = Manager();
        restarted->RestoreAll();
        EXPECT_EQ(money->RuntimeValue(), 31);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(log.Contains("newer version", LogLevel::Warning), fileVersion > 0);
        ASSERT_TRUE(restarted->SaveAll());
        EXPECT_EQ(FileText(), fileVersion > 0 ? text : Replace(text, "\"Version\": -3,", version));
        EXPECT_FALSE(fs::exists(SavePath() + ".corrupt-1"));
    }
}

TEST_F(SaveManagerTest, WritesTheLayoutOfTwoCountersAndAList) {
    auto m = Manager();
    m->RestoreAll();
    money->SetRuntimeValue(1234);
    level->SetRuntimeValue(3);
    tools->AddElement(2);
    ASSERT_TRUE(m->SaveAll());
    EXPECT_EQ(FileText(), R"({
    "$id": 0,
    "$type": "0|Quorvia.SaveData",
    "Version": 0,
    "Saves": {
        "$id": 1,
        "$type": "1|Quorvia.SaveDictionary",
        "comparer": {
            "$id": 2,
            "$type": "2|Quorvia.StringComparer"
        },
        "$rlength": 3,
        "$rcontent": [
            {
                "$k": "money-guid",
                "$v": {
                    "$id": 3,
                    "$type": "3|Quorvia.Int32",
                    1234
                }
            },
            {
                "$k": "level-guid",
                "$v": {
                    "$id": 4,
                    "$type": 3,
                    3
                }
            },
            {
                "$k": "tools-guid",
                "$v": {
                    "$id": 5,
                    "$type": "4|Quorvia.Int32List",
                    "$rlength": 2,
                    "$rcontent": [
                        0,
                        2
                    ]
                }
            }
        ]
    }
})");
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
}

TEST_F(SaveManagerTest, AWrittenFileRestoresTheSameValuesAsNewObjects) {
    auto m = Manager();
    m->RestoreAll();
    money->SetRuntimeValue(1234);
    tools->SetRuntimeValue(std::make_shared<IntList>(IntList{0, 2}));
    const IntListPtr savedList = tools->RuntimeValue();
    ASSERT_TRUE(m->SaveAll());
    const std::string first = FileText();
    ASSERT_TRUE(m->SaveAll());
    EXPECT_EQ(FileText(), first);

    money->SetRuntimeValue(0);
    auto restarted = Manager();
    restarted->RestoreAll();
    EXPECT_EQ(money->RuntimeValue(), 1234);
    EXPECT_EQ(level->RuntimeValue(), 0);
    EXPECT_EQ(*tools->RuntimeValue(), (IntList{0, 2}));
    EXPECT_NE(tools->RuntimeValue(), savedList);
}

// Values saved by another version of the game (GUIDs this one does not know) survive a load and a save
// unchanged, after the known values; a new saveable takes its place in the list order.
TEST_F(SaveManagerTest, UnknownGuidsSurviveAndNewSaveablesTakeTheirPlace) {
    IntVariable* retired = Make<IntVariable>("retired-guid", "Retired");
    UniqueIntListVariable* retiredList = Make<UniqueIntListVariable>("retired-list", "RetiredList");
    auto old = Manager({money, retired, tools, retiredList});
    old->RestoreAll();
    money->SetRuntimeValue(77);
    retired->SetRuntimeValue(5);
    retiredList->AddElement(9);
    ASSERT_TRUE(old->SaveAll());

    level->SetInitialValue(1);
    auto m = Manager();  // the level is new, the retired values are unknown
    m->RestoreAll();
    EXPECT_EQ(money->RuntimeValue(), 77);
    EXPECT_EQ(level->RuntimeValue(), 1);
    money->SetRuntimeValue(78);
    ASSERT_TRUE(m->SaveAll());
    const SaveData saved = SaveFileReader::Read(FileText());
    std::vector<std::string> order;
    for (const auto& [guid, state] : saved.Saves.Entries()) order.push_back(guid);
    EXPECT_EQ(order, (std::vector<std::string>{"money-guid", "level-guid", "tools-guid", "retired-guid",
                                               "retired-list"}));
    EXPECT_EQ(*saved.Saves.Find("money-guid")->AsInt(), 78);
    EXPECT_EQ(*saved.Saves.Find("retired-guid")->AsInt(), 5);
    EXPECT_EQ(**saved.Saves.Find("retired-list")->AsIntList(), (IntList{9}));

    // And back in the version that knows them.
    auto again = Manager({money, retired, tools, retiredList});
    again->RestoreAll();
    EXPECT_EQ(retired->RuntimeValue(), 5);
    EXPECT_EQ(*retiredList->RuntimeValue(), (IntList{9}));
}

// A newer version's file with states of types this version does not know: under GUIDs this version
// does not have they are written back as they were read (numbers, strings and nesting to the byte, the
// reference and type numbers counted anew), and the known values load and save as usual.
TEST_F(SaveManagerTest, EntriesOfTypesThisVersionDoesNotKnowAreWrittenBackUnchanged) {
    const std::string newer = R"({
    "$id": 0,
    "$type": "0|Quorvia.SaveData",
    "Version": 0,
    "Saves": {
        "$id": 1,
        "$type": "1|Quorvia.SaveDictionary",
        "comparer": {
            "$id": 2,
            "$type": "2|Quorvia.StringComparer"
        },
        "$rlength": 4,
        "$rcontent": [
            {
                "$k": "future-wallet",
                "$v": {
                    "$id": 3,
                    "$type": "3|Quorvia.Int64",
                    9007199254740993
                }
            },
            {
                "$k": "money-guid",
                "$v": {
                    "$id": 4,
                    "$type": "4|Quorvia.Int32",
                    1234
                }
            },
            {
                "$k": "future-pet",
                "$v": {
                    "$id": 5,
                    "$type": "5|Quorvia.Pet",
                    "Name": "caf\u00e9 \"au lait\"",
                    "Scale": 1.5e3,
                    "Age": {
                        "$id": 6,
                        "$type": 4,
                        7
                    },
                    "Coins": {
                        "$id": 7,
                        "$type": 3,
                        -2
                    },
                    "Tags": [
                        true,
                        null,
                        [
                        ],
                        {
                        }
                    ]
                }
            },
            {
                "$k": "future-empty",
                "$v": {
                    "$id": 8,
                    "$type": 5
                }
            }
        ]
    }
})";
    WriteFile(newer);
    LogCapture log;
    auto m = Manager({money});
    m->RestoreAll();
    EXPECT_EQ(money->RuntimeValue(), 1234);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_FALSE(fs::exists(SavePath() + ".corrupt-1"));
    ASSERT_TRUE(m->SaveAll());
    // Written in this version's order (its values first), so the numbers follow that order.
    std::string expected = newer;
    const std::string moneyEntry =
        newer.substr(newer.find("            {\n                \"$k\": \"money-guid\""),
                     newer.find("            {\n                \"$k\": \"future-pet\"") -
                         newer.find("            {\n                \"$k\": \"money-guid\""));
    expected.erase(expected.find(moneyEntry), moneyEntry.size());
    expected.insert(expected.find("            {\n                \"$k\": \"future-wallet\""), moneyEntry);
    expected = Replace(Replace(expected, "\"$id\": 4,\n                    \"$type\": \"4|Quorvia.Int32\"",
                               "\"$id\": 3,\n                    \"$type\": \"3|Quorvia.Int32\""),
                       "\"$id\": 3,\n                    \"$type\": \"3|Quorvia.Int64\"",
                       "\"$id\": 4,\n                    \"$type\": \"4|Quorvia.Int64\"");
    expected =
        Replace(Replace(expected, "\"$type\": 4,\n                        7",
                        "\"$type\": 3,\n                        7"),
                "\"$type\": 3,\n                        -2", "\"$type\": 4,\n                        -2");
    EXPECT_EQ(FileText(), expected);

    // A value this version has, saved by a newer one in a kind this one cannot read, takes its initial
    // value; the file as read is kept aside.
    WriteFile(Replace(newer, "\"future-pet\"", "\"tools-guid\""));
    auto known = Manager({money, tools});
    LogCapture second;
    known->RestoreAll();
    EXPECT_EQ(*tools->RuntimeValue(), IntList{0});
    EXPECT_TRUE(
        second.Contains("the entry \"tools-guid\" was left out (a state of the type \"Quorvia.Pet\", which "
                        "this version of the "
                        "game does not know)"));
    EXPECT_TRUE(fs::exists(SavePath() + ".corrupt-1"));
}

TEST_F(SaveManagerTest, AnUnreadableFileIsKeptAsideAndTheGameStartsFromInitialValues) {
    const char* const broken[] = {"", "{\n    \"$id\": 0,", "not a save", "{\"Version\": 0}"};
    for (const char* text : broken) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile("kept earlier");  // an earlier kept file must not be overwritten
        fs::rename(SavePath(), SavePath() + ".corrupt-1");
        WriteFile(text);
        restoreCompleted = 0;
        LogCapture log;
        auto m = Manager();
        m->RestoreAll();
        EXPECT_EQ(money->RuntimeValue(), 250) << text;
        EXPECT_EQ(restoreCompleted, 1) << text;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << text;
        EXPECT_TRUE(log.Contains("could not be read")) << text;
        EXPECT_FALSE(fs::exists(SavePath())) << text;
        EXPECT_EQ(file::ReadAll(SavePath() + ".corrupt-1").value_or("?"), "kept earlier");
        EXPECT_EQ(file::ReadAll(SavePath() + ".corrupt-2").value_or("?"), text);
    }
}

TEST_F(SaveManagerTest, AFailedWriteIsLoggedAndKeepsThePreviousFile) {
    auto m = Manager();
    m->RestoreAll();
    money->SetRuntimeValue(1);
    ASSERT_TRUE(m->SaveAll());
    const std::string before = FileText();

    fs::create_directories(SavePath() + ".tmp");  // the temporary file cannot be created
    money->SetRuntimeValue(2);
    LogCapture log;
    EXPECT_FALSE(m->SaveAll());
    EXPECT_TRUE(log.Contains("could not be written"));
    EXPECT_EQ(FileText(), before);

    fs::remove_all(SavePath() + ".tmp");
    EXPECT_TRUE(m->SaveAll());
    auto restarted = Manager();
    restarted->RestoreAll();
    EXPECT_EQ(money->RuntimeValue(), 2);
}

TEST_F(SaveManagerTest, AbsentStatesAreWrittenAsNullAndRestoreTheInitialValue) {
    auto m = Manager();
    m->RestoreAll();
    ASSERT_TRUE(m->SaveAll());
    UniqueIntListVariable* fresh = Make<UniqueIntListVariable>("fresh-guid", "Fresh");
    fresh->SetInitialValue(std::make_shared<IntList>(IntList{6}));
    const std::string nullEntry = R"({
                "$k": "fresh-guid",
                "$v": null
            })";
    std::string text = FileText();
    text = Replace(text, "\"$rlength\": 3", "\"$rlength\": 4");
    text = Replace(text, "            }\n        ]\n    }\n}",
                   "            },\n" + nullEntry + "\n        ]\n    }\n}");
    WriteFile(text);
    auto withFresh = Manager({money, fresh});
    withFresh->RestoreAll();
    EXPECT_EQ(*fresh->RuntimeValue(), IntList{6});
    // An absent state of a value this version does not know is written back as it was.
    auto without = Manager({money});
    without->RestoreAll();
    ASSERT_TRUE(without->SaveAll());
    EXPECT_NE(FileText().find(nullEntry), std::string::npos) << FileText();
}

// Values that were never restored hold nothing of the player's: a save asked for before the restore (a
// quit or a pause during start-up) leaves the file as it is.
TEST_F(SaveManagerTest, ASaveBeforeTheRestoreWritesNothing) {
    auto m = Manager();
    m->RestoreAll();
    money->SetRuntimeValue(900);
    ASSERT_TRUE(m->SaveAll());
    const std::string before = FileText();

    money->SetRuntimeValue(0);
    auto restarted = Manager();
    EXPECT_FALSE(restarted->Restored());
    EXPECT_FALSE(restarted->SaveAll());
    EXPECT_EQ(FileText(), before);
    restarted->RestoreAll();
    EXPECT_EQ(money->RuntimeValue(), 900);
    EXPECT_TRUE(restarted->SaveAll());

    fs::remove(SavePath());
    EXPECT_FALSE(Manager()->SaveAll());
    EXPECT_FALSE(fs::exists(SavePath()));
}

// Two saveables with one GUID would share one entry, so that one of them loses its value at every save.
// The later one is a content error: logged, played from its initial value, never saved; the first keeps
// its entry and the game plays on.
TEST_F(SaveManagerTest, OfTwoSaveablesWithOneGuidTheLaterIsLoggedAndNeverSaved) {
    {
        std::unique_ptr<SaveManager> first = Manager({money, level});
        first->RestoreAll();
        money->SetRuntimeValue(900);
        ASSERT_TRUE(first->SaveAll());
    }
    const std::string saved = FileText();
    IntVariable* twin = Make<IntVariable>("money-guid", "Gem");
    twin->SetInitialValue(5);
    LogCapture log;
    std::unique_ptr<SaveManager> m = Manager({money, level, twin});
    ASSERT_EQ(log.Count(LogLevel::Error), 1u) << "said once, though checked at set-up and when enabled";
    const std::string& message = log.Entries().front().message;
    for (const char* part : {"Content error: ", "field '_saveables[2]'",
                             "'Money' and 'Gem' have the same GUID \"money-guid\"", "'Gem' is not saved"})
        EXPECT_NE(message.find(part), std::string::npos) << message;

    m->RestoreAll();
    EXPECT_EQ(money->RuntimeValue(), 900);
    EXPECT_EQ(twin->RuntimeValue(), 5) << "not the other's saved value";
    twin->SetRuntimeValue(40);
    ASSERT_TRUE(m->SaveAll());
    EXPECT_EQ(FileText(), saved) << "money's entry is money's";

    log.Clear();
    Manager({money, level, money});
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the same value twice shares nothing";
}

// In content, the save manager loads and names both assets and the entry in its file.
TEST(SaveManagerContent, TwoSaveablesWithOneGuidAreAContentErrorOfTheList) {
    TempContent content;
    content.Write("data/Money.asset.json", R"({ "type": "IntVariable", "_guid": "same" })");
    content.Write("data/Gem.asset.json", R"({ "type": "IntVariable", "_guid": "same" })");
    content.Write("data/Level.asset.json", R"({ "type": "IntVariable", "_guid": "other" })");
    content.Write("data/SaveManager.asset.json", R"({ "type": "SaveManager",
        "_saveables": [ "asset:data/Money", "asset:data/Level", "asset:data/Gem" ] })");
    Engine engine;
    LogCapture log;
    EXPECT_NE(Assets::Load("data/SaveManager"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string& message = log.Entries().front().message;
    for (const char* m : {"data/SaveManager.asset.json", "field '_saveables[2]'",
                          "'data/Money' and 'data/Gem' have the same GUID \"same\""})
        EXPECT_NE(message.find(m), std::string::npos) << message;
}

// A save path that is no file is never read (a pipe would block the start for ever) nor replaced.
TEST_F(SaveManagerTest, ASavePathThatIsNoFileIsNeitherReadNorReplaced) {
    struct Case {
        const char* kind;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a directory", [](const std::string& p) { fs::create_directories(p); }},
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a character device", [](const std::string& p) { fs::create_symlink("/dev/null", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(SavePath());
        LogCapture log;
        auto m = Manager();
        m->RestoreAll();
        EXPECT_EQ(money->RuntimeValue(), 250);
        EXPECT_TRUE(log.Contains(SavePath() + " is " + c.kind + ", not a file"));
        EXPECT_FALSE(m->SaveAll());
        EXPECT_EQ(file::SpecialKind(SavePath()), std::string(c.kind));
        EXPECT_FALSE(fs::exists(SavePath() + ".corrupt-1"));
    }
}

// A save path that is a symbolic link (to a synced folder, say) stays a link: the file it names is
// replaced, and is what an unreadable save moves aside.
TEST_F(SaveManagerTest, ASymbolicLinkToTheSaveIsWrittenThrough) {
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_symlink(elsewhere / "real.json", SavePath());
    auto m = Manager();
    m->RestoreAll();
    money->SetRuntimeValue(61);
    ASSERT_TRUE(m->SaveAll());
    money->SetRuntimeValue(62);
    ASSERT_TRUE(m->SaveAll());
    EXPECT_TRUE(fs::is_symlink(SavePath()));
    EXPECT_EQ(file::ReadAll((elsewhere / "real.json").string()).value_or(""), m->LastWritten());
    EXPECT_FALSE(fs::exists(elsewhere / "real.json.tmp"));
    Manager()->RestoreAll();
    EXPECT_EQ(money->RuntimeValue(), 62);

    WriteFile("broken");  // through the link
    ASSERT_TRUE(fs::is_symlink(SavePath()));
    Manager()->RestoreAll();
    EXPECT_TRUE(fs::is_symlink(SavePath()));
    EXPECT_EQ(file::ReadAll((elsewhere / "real.json.corrupt-1").string()).value_or(""), "broken");
}

// A kill between the write of the temporary file and its rename leaves the temporary file; the next start
// removes it and keeps the save.
TEST_F(SaveManagerTest, ATemporaryFileLeftByAnInterruptedSaveIsRemovedAtStart) {
    auto m = Manager();
    m->RestoreAll();
    money->SetRuntimeValue(5);
    ASSERT_TRUE(m->SaveAll());
    ASSERT_TRUE(file::WriteAtomic(SavePath() + ".part", "{\n    \"$id\": 0,"));
    fs::rename(SavePath() + ".part", SavePath() + ".tmp");
    LogCapture log;
    auto restarted = Manager();
    EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
    EXPECT_TRUE(log.Contains("left by a save that was cut short", LogLevel::Info));
    restarted->RestoreAll();
    EXPECT_EQ(money->RuntimeValue(), 5);
}

}  // namespace
