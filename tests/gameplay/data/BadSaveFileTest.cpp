// Every way a save file can be bad, and what a start makes of it: which values load, what the rest falls
// back to, and what is kept aside so that nothing of the player's file is lost.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/gameplay/data/SaveManagerFixture.h"

using namespace qv;
using namespace qv::test;

namespace {

// What becomes of the file as it was read.
enum class Aside {
    None,    // nothing kept aside: the file was read whole
    Copied,  // a copy of the file as read, which stays in place until the next save
    Moved,   // unreadable: moved aside, and no save file until the next save
};

struct Case {
    const char* what;
    std::string (*bad)(const std::string& good);
    int32_t money;  // values after the start (initial values: 250, 0, [0])
    int32_t level;
    IntList tools;
    Aside aside;
    const char* logged;  // part of an error message; empty when no error is expected
};

const Case kCases[] = {
    {"intact", [](const std::string& s) { return s; }, 1234, 3, {0, 2}, Aside::None, ""},
    {"an integer out of the 32-bit range",
     [](const std::string& s) { return Replace(s, "1234", "2147483648"); },
     250,
     3,
     {0, 2},
     Aside::Copied,
     "the entry \"money-guid\" was left out"},
    {"a list element out of range",
     [](const std::string& s) { return Replace(s, "0,\n                        2", "0,\n 99999999999"); },
     1234,
     3,
     {0},
     Aside::Copied,
     "the entry \"tools-guid\" was left out"},
    {"an unknown type name",
     [](const std::string& s) { return Replace(s, "4|Quorvia.Int32List", "4|Quorvia.Int64List"); },
     1234,
     3,
     {0},
     Aside::Copied,
     "\"Quorvia.Int64List\", which this version of the game does not know"},
    {"an unknown type name that later entries refer to",
     [](const std::string& s) { return Replace(s, "3|Quorvia.Int32", "3|Quorvia.Float"); },
     250,
     0,
     {0, 2},
     Aside::Copied,
     "the entry \"level-guid\" was left out"},
    {"a duplicate key: the first entry counts",
     [](const std::string& s) { return Replace(s, "\"level-guid\"", "\"money-guid\""); },
     1234,
     0,
     {0, 2},
     Aside::Copied,
     "appears twice"},
    {"a bad escape in a key",
     [](const std::string& s) { return Replace(s, "\"level-guid\"", "\"lev\\q\""); },
     1234,
     0,
     {0, 2},
     Aside::Copied,
     "the entry number 1 was left out"},
    {"a state of the wrong kind for its value",
     [](const std::string& s) { return Replace(Replace(s, "money-guid", "x"), "tools-guid", "money-guid"); },
     250,
     3,
     {0},
     Aside::Copied,
     "is of the wrong kind"},
    {"a wrong entry count",
     [](const std::string& s) { return Replace(s, "\"$rlength\": 3", "\"$rlength\": 9"); },
     1234,
     3,
     {0, 2},
     Aside::Copied,
     "\"$rlength\" is 9, but 3 entries follow"},
    {"truncated",
     [](const std::string& s) { return s.substr(0, s.size() / 2); },
     250,
     0,
     {0},
     Aside::Moved,
     "could not be read"},
    {"one byte short",
     [](const std::string& s) { return s.substr(0, s.size() - 1); },
     250,
     0,
     {0},
     Aside::Moved,
     "could not be read"},
    {"not JSON",
     [](const std::string&) { return std::string("not a save"); },
     250,
     0,
     {0},
     Aside::Moved,
     "could not be read"},
    {"empty",
     [](const std::string&) { return std::string(); },
     250,
     0,
     {0},
     Aside::Moved,
     "could not be read"},
    {"a record of another layout",
     [](const std::string&) { return std::string(R"({"Version": 0})"); },
     250,
     0,
     {0},
     Aside::Moved,
     "could not be read"},
};

TEST_F(SaveManagerTest, EachBadFileCostsOnlyWhatCannotBeRead) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto writer = Manager();
        writer->RestoreAll();
        money->SetRuntimeValue(1234);
        level->SetRuntimeValue(3);
        tools->AddElement(2);
        ASSERT_TRUE(writer->SaveAll());
        const std::string text = c.bad(FileText());
        WriteFile(text);

        money->SetRuntimeValue(-1);
        level->SetRuntimeValue(-1);
        restoreCompleted = 0;
        LogCapture log;
        auto m = Manager();
        m->RestoreAll();
        EXPECT_EQ(money->RuntimeValue(), c.money);
        EXPECT_EQ(level->RuntimeValue(), c.level);
        EXPECT_EQ(*tools->RuntimeValue(), c.tools);
        EXPECT_EQ(restoreCompleted, 1);
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        }
        const std::string aside = SavePath() + ".corrupt-1";
        switch (c.aside) {
            case Aside::None:
                EXPECT_FALSE(fs::exists(aside));
                EXPECT_EQ(FileText(), text);
                break;
            case Aside::Copied:
                EXPECT_EQ(file::ReadAll(aside).value_or("<missing>"), text);
                EXPECT_EQ(FileText(), text);
                break;
            case Aside::Moved:
                EXPECT_EQ(file::ReadAll(aside).value_or("<missing>"), text);
                EXPECT_FALSE(fs::exists(SavePath()));
                break;
        }
        // A second start on the same file (the first one was cut short before it saved) keeps no second
        // copy; the next save writes every value that was restored.
        Manager()->RestoreAll();
        EXPECT_FALSE(fs::exists(SavePath() + ".corrupt-2"));
        ASSERT_TRUE(m->SaveAll());
        money->SetRuntimeValue(-1);
        LogCapture after;
        Manager()->RestoreAll();
        EXPECT_EQ(money->RuntimeValue(), c.money);
        EXPECT_EQ(after.Count(LogLevel::Error), 0u);
    }
}

}  // namespace
