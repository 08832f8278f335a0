#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/SaveManager.h"
#include "gameplay/data/UniqueIntListVariable.h"

using namespace qv;
namespace fs = std::filesystem;

namespace {

class SaveManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("qv-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
        Application::SetPersistentDataPath(dir.string());
        money = Make<IntVariable>("money-guid", "Money");
        money->SetInitialValue(250);
        level = Make<IntVariable>("level-guid", "CurrentLevel");
        tools = Make<UniqueIntListVariable>("tools-guid", "OwnedTools");
        tools->SetInitialValue(std::make_shared<IntList>(IntList{0}));
    }
    void TearDown() override { fs::remove_all(dir); }

    template <class T>
    T* Make(const std::string& guid, const std::string& name) {
        auto v = std::make_unique<T>();
        v->SetGuid(guid);
        v->SetName(name);
        T* raw = v.get();
        owned.push_back(std::move(v));
        return raw;
    }

    // A fresh manager, as after a restart of the game.
    std::unique_ptr<SaveManager> Manager(std::vector<Saveable<>*> saveables) {
        auto m = std::make_unique<SaveManager>();
        m->SetSaveables(std::move(saveables));
        m->OnEnable();
        m->RestoreCompleted.Subscribe([this] { ++restoreCompleted; });
        return m;
    }
    std::unique_ptr<SaveManager> Manager() { return Manager({money, level, tools}); }

    std::string SavePath() const { return (dir / "gamedata.json").string(); }
    std::string FileText() const { return file::ReadAll(SavePath()).value_or("<missing>"); }
    void WriteFile(const std::string& text) const { ASSERT_TRUE(file::WriteAtomic(SavePath(), text)); }

    fs::path dir;
    std::vector<std::unique_ptr<Saveable<>>> owned;
    IntVariable* money = nullptr;
    IntVariable* level = nullptr;
    UniqueIntListVariable* tools = nullptr;
    int restoreCompleted = 0;
};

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

// The version entry is written as 0 and never looked at when reading.
TEST_F(SaveManagerTest, TheVersionOfAFileIsNotExamined) {
    auto m = Manager();
    m->RestoreAll();
    money->SetRuntimeValue(31);
    ASSERT_TRUE(m->SaveAll());
    std::string text = FileText();
    const std::string version = "\"Version\": 0,";
    const size_t at = text.find(version);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, version.size(), "\"Version\": 12,");
    WriteFile(text);

    money->SetRuntimeValue(0);
    LogCapture log;
    auto restarted = Manager();
    restarted->RestoreAll();
    EXPECT_EQ(money->RuntimeValue(), 31);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_TRUE(restarted->SaveAll());
    EXPECT_NE(FileText().find(version), std::string::npos);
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

TEST_F(SaveManagerTest, UnknownGuidsAreDroppedAndNewSaveablesTakeTheirPlace) {
    IntVariable* retired = Make<IntVariable>("retired-guid", "Retired");
    auto old = Manager({money, retired, tools});
    old->RestoreAll();
    money->SetRuntimeValue(77);
    retired->SetRuntimeValue(5);
    ASSERT_TRUE(old->SaveAll());
    ASSERT_NE(FileText().find("retired-guid"), std::string::npos);

    level->SetInitialValue(1);
    auto m = Manager();  // the level is new, the retired value is gone
    m->RestoreAll();
    EXPECT_EQ(money->RuntimeValue(), 77);
    EXPECT_EQ(level->RuntimeValue(), 1);
    ASSERT_TRUE(m->SaveAll());
    const std::string text = FileText();
    EXPECT_EQ(text.find("retired-guid"), std::string::npos);
    const size_t a = text.find("money-guid"), b = text.find("level-guid"), c = text.find("tools-guid");
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_NE(c, std::string::npos);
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

TEST_F(SaveManagerTest, AnEntryOfTheWrongKindOnlyResetsItsOwnValue) {
    auto m = Manager();
    m->RestoreAll();
    money->SetRuntimeValue(10);
    level->SetRuntimeValue(4);
    tools->AddElement(3);
    ASSERT_TRUE(m->SaveAll());
    // Swap the kinds: the money entry becomes a list and the tools entry an integer.
    std::string text = FileText();
    auto swap = [&](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), to);
    };
    swap(R"("$k": "money-guid")", R"("$k": "tmp-guid")");
    swap(R"("$k": "tools-guid")", R"("$k": "money-guid")");
    swap(R"("$k": "tmp-guid")", R"("$k": "tools-guid")");
    WriteFile(text);

    money->SetRuntimeValue(-1);
    level->SetRuntimeValue(-1);
    LogCapture log;
    auto restarted = Manager();
    restarted->RestoreAll();
    EXPECT_EQ(money->RuntimeValue(), 250);
    EXPECT_EQ(*tools->RuntimeValue(), IntList{0});
    EXPECT_EQ(level->RuntimeValue(), 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("wrong kind"));
    EXPECT_EQ(restoreCompleted, 2);
    EXPECT_TRUE(fs::exists(SavePath()));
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
    // A list value that was never restored captures no list.
    UniqueIntListVariable* fresh = Make<UniqueIntListVariable>("fresh-guid", "Fresh");
    fresh->SetInitialValue(std::make_shared<IntList>(IntList{6}));
    auto withFresh = Manager({money, fresh});
    ASSERT_TRUE(withFresh->SaveAll());
    EXPECT_NE(FileText().find(R"("$k": "fresh-guid",
                "$v": null)"),
              std::string::npos);
    Manager({money, fresh})->RestoreAll();
    EXPECT_EQ(*fresh->RuntimeValue(), IntList{6});
}

}  // namespace
