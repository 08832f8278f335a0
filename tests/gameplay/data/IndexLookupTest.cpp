// The tool database numbers its entries by position, and the lookup turns the saved list of owned
// indices back into tools and follows every change of that list.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "gameplay/data/UniqueIntListVariable.h"
#include "gameplay/data/database/GatheringToolDatabase.h"
#include "gameplay/data/database/GatheringToolDefinitionLookup.h"
#include "gameplay/gathering/GatheringToolDefinition.h"

using namespace qv;

namespace {

class ToolLookup : public ::testing::Test {
  protected:
    ToolLookup() {
        // Indices the assets held before the database loads are of no account.
        const int32_t stale[] = {7, 7, 3};
        for (int i = 0; i < 3; ++i) {
            tools[i].SetName(kNames[i]);
            tools[i].SetDatabaseIndex(stale[i]);
        }
        database.SetName("GatheringToolDatabase");
        database.SetObjects({&tools[0], &tools[1], &tools[2]});
        database.OnEnable();
        owned.SetName("OwnedTools");
        lookup.Configure(&database, &owned);
    }

    std::vector<std::string> Available() const {
        std::vector<std::string> names;
        for (const GatheringToolDefinition* t : lookup.AvailableObjects())
            names.push_back(t ? t->Name() : "-");
        return names;
    }
    void Save(IntList list) { owned.SetRuntimeValue(std::make_shared<IntList>(std::move(list))); }

    static constexpr const char* kNames[3] = {"axe", "pickaxe", "saw"};
    GatheringToolDefinition tools[3];
    GatheringToolDatabase database;
    UniqueIntListVariable owned;
    GatheringToolDefinitionLookup lookup;
};

TEST_F(ToolLookup, TheDatabaseNumbersEntriesByPosition) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tools[i].DatabaseIndex(), i) << kNames[i];
}

TEST_F(ToolLookup, OwnedToolsFollowTheSavedList) {
    enum class Then { Nothing, Add1, SortThenNothing, SortThenAdd1 };
    const struct {
        IntList saved;
        Then then;
        std::vector<std::string> available;
        size_t errors;
    } cases[] = {
        {{2, 0}, Then::Nothing, {"saw", "axe"}, 0},
        {{}, Then::Nothing, {}, 0},
        {{2, 0}, Then::Add1, {"saw", "axe", "pickaxe"}, 0},
        // Sort raises nothing: the old order stays until the next change, which rebuilds in list order.
        {{2, 0}, Then::SortThenNothing, {"saw", "axe"}, 0},
        {{2, 0}, Then::SortThenAdd1, {"axe", "saw", "pickaxe"}, 0},
        // An index the database does not hold costs only that entry, with an error naming it.
        {{5, 1}, Then::Nothing, {"pickaxe"}, 1},
        {{1, -1, 0}, Then::Nothing, {"pickaxe", "axe"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.saved) + " then " + std::to_string(static_cast<int>(c.then)));
        lookup.OnDisable();
        owned.SetRuntimeValue(nullptr);
        lookup.OnEnable();
        LogCapture log;
        Save(c.saved);
        if (c.then == Then::SortThenNothing || c.then == Then::SortThenAdd1) owned.Sort();
        if (c.then == Then::Add1 || c.then == Then::SortThenAdd1) owned.AddElement(1);
        EXPECT_EQ(Available(), c.available);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        if (c.errors) {
            EXPECT_TRUE(log.Contains("OwnedTools"));
        }
    }
}

// A damaged save with a hundred thousand indices the database does not hold: a few lines and a count in
// the log, and the list is repaired (the save manager then writes it back), so the next start is quiet.
TEST_F(ToolLookup, BadSavedIndicesAreSummarisedAndTakenOutOfTheList) {
    lookup.OnEnable();
    IntList saved{0};
    for (int32_t i = 3; i < 100003; ++i) saved.push_back(i);
    saved.insert(saved.end(), {2, -1});
    int valueChanges = 0, stateChanges = 0;
    owned.ValueChanged.Subscribe([&](IntListPtr) { ++valueChanges; });
    owned.StateChanged.Subscribe([&](Saveable<>&) { ++stateChanges; });
    LogCapture log;
    Save(saved);
    EXPECT_EQ(Available(), (std::vector<std::string>{"axe", "saw"}));
    EXPECT_EQ(*owned.RuntimeValue(), (IntList{0, 2}));
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(log.Contains("Saved index skipped: database 'GatheringToolDatabase' has no entry 3"));
    EXPECT_TRUE(log.Contains("... and 99998 more: saved indices skipped, in 'OwnedTools'"));
    EXPECT_EQ(valueChanges, 1);
    EXPECT_EQ(stateChanges, 2) << "the assignment and the repair";

    LogCapture next;
    owned.RestoreState(owned.CaptureState());  // the next start, from the repaired list
    EXPECT_EQ(Available(), (std::vector<std::string>{"axe", "saw"}));
    EXPECT_EQ(next.Count(LogLevel::Error), 0u);
}

TEST_F(ToolLookup, BeforeTheRestoreNothingIsOwnedAndTheRestoreFillsIt) {
    lookup.OnEnable();
    EXPECT_TRUE(lookup.AvailableObjects().empty());
    owned.RestoreState(SaveState(std::make_shared<IntList>(IntList{1})));
    EXPECT_EQ(Available(), (std::vector<std::string>{"pickaxe"}));
    lookup.OnDisable();
    EXPECT_TRUE(lookup.AvailableObjects().empty());
    owned.AddElement(2);
    EXPECT_TRUE(lookup.AvailableObjects().empty()) << "a disabled lookup no longer follows the list";
}

TEST_F(ToolLookup, EnabledAfterTheRestoreItResolvesAtOnce) {
    Save({0, 2});
    lookup.OnEnable();
    EXPECT_EQ(Available(), (std::vector<std::string>{"axe", "saw"}));
}

TEST_F(ToolLookup, GetObjectsAppendsInOrderAndThrowsAtTheFirstBadId) {
    database.SetObjects({&tools[0], nullptr, &tools[2]});
    std::vector<GatheringToolDefinition*> result{&tools[1]};
    const int32_t ids[] = {2, 2, 1, 3, 0};
    EXPECT_THROW(database.GetObjects(ids, result), std::out_of_range);
    // Not cleared first; duplicates kept; an empty slot gives null; nothing after the bad id.
    EXPECT_EQ(result, (std::vector<GatheringToolDefinition*>{&tools[1], &tools[2], &tools[2], nullptr}));
    EXPECT_FALSE(database.GetObjects({}, result));
    const int32_t one[] = {0};
    EXPECT_TRUE(database.GetObjects(one, result));
    EXPECT_EQ(result.back(), &tools[0]);
}

}  // namespace
