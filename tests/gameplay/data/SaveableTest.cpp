/*
 * Checks how an int variable and a list variable without duplicates take a runtime value from a
 * save, change it and hand it back. An empty SaveState falls back to the initial value, one of the
 * matching kind supplies the value, and one of the other kind throws and leaves everything as it
 * was. Changes listens to ValueChanged, so the tests can check which operations raise an event as
 * well as the value that results. The list tests share a fixture; its list does not exist until a
 * restore or an assignment, so adding comes after that.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/InvalidCastError.h"
#include "gameplay/data/UniqueIntListVariable.h"

using namespace qv;

namespace {

// Each call makes a new list. Comparing two IntListPtr compares addresses, so equal numbers from
// two calls still count as different lists.
IntListPtr ListOf(IntList values) {
    return std::make_shared<IntList>(std::move(values));
}

// The handler keeps this recorder's address, so a recorder has to stay in place for as long as its
// variable can raise events.
template <class T>
struct Changes {
    explicit Changes(Saveable<T>& v) {
        v.ValueChanged.Subscribe([this](T value) { seen.push_back(value); });
    }
    // For lists these are shared pointers, not snapshots: a later change in place shows in entries
    // already recorded.
    std::vector<T> seen;
};

TEST(IntVariable, EveryAssignmentRaisesAlsoWithTheSameValue) {
    IntVariable money;
    Changes<int32_t> changes(money);
    money.SetRuntimeValue(5);
    money.SetRuntimeValue(5);
    EXPECT_EQ(money.RuntimeValue(), 5);
    EXPECT_EQ(changes.seen, (std::vector<int32_t>{5, 5}));
}

TEST(IntVariable, RestoresSavedOrInitialValueAndRejectsOtherKinds) {
    IntVariable money;
    money.SetName("Money");
    money.SetInitialValue(250);
    Changes<int32_t> changes(money);
    // Setting the initial value neither changes the runtime value nor raises an event; 250 arrives
    // with the first restore.
    EXPECT_EQ(money.RuntimeValue(), 0);

    money.RestoreState(SaveState());
    EXPECT_EQ(money.RuntimeValue(), 250);
    money.RestoreState(SaveState(-7));
    EXPECT_EQ(money.RuntimeValue(), -7);
    EXPECT_EQ(changes.seen, (std::vector<int32_t>{250, -7}));

    EXPECT_THROW(money.RestoreState(SaveState(ListOf({1}))), InvalidCastError);
    EXPECT_EQ(money.RuntimeValue(), -7);
    EXPECT_EQ(changes.seen.size(), 2u);
    // Capture reads the runtime value and the default reads the initial one, so after restoring -7
    // they differ.
    EXPECT_EQ(*money.CaptureState().AsInt(), -7);
    EXPECT_EQ(*money.GetDefaultValue().AsInt(), 250);
}

// A balance read from a file may be negative; it starts at the minimum, and the warning names it.
TEST(IntVariable, ASavedValueBelowTheMinimumIsRaisedToIt) {
    const struct {
        int32_t saved;
        int32_t restored;
        bool warned;
    } cases[] = {{-50, 0, true}, {INT32_MIN, 0, true}, {0, 0, false}, {12, 12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        IntVariable money;
        money.SetName("Money");
        money.SetMinimum(0);
        Changes<int32_t> changes(money);
        LogCapture log;
        money.RestoreState(SaveState(c.saved));
        EXPECT_EQ(money.RuntimeValue(), c.restored);
        // One event, carrying the value already raised to the minimum: a saved -50 gives {0}, not
        // {-50, 0}.
        EXPECT_EQ(changes.seen, (std::vector<int32_t>{c.restored}));
        EXPECT_EQ(
            log.Contains("The saved value " + std::to_string(c.saved) + " of 'Money' is below its minimum 0",
                         LogLevel::Warning),
            c.warned);
    }
    // The minimum bounds what a file gives, not what the game assigns.
    IntVariable debt;
    debt.SetMinimum(0);
    debt.SetInitialValue(-3);
    // The initial value is not bounded either: an empty state gives -3 although the minimum is 0.
    debt.RestoreState(SaveState());
    EXPECT_EQ(debt.RuntimeValue(), -3);
    debt.SetRuntimeValue(-4);
    EXPECT_EQ(debt.RuntimeValue(), -4);
}

class UniqueIntListVariableTest : public ::testing::Test {
  protected:
    void Restore(IntList initial) {
        tools.SetInitialValue(ListOf(std::move(initial)));
        tools.RestoreState(SaveState());
        // The restore raises an event of its own; clearing it lets each test count only what it
        // does afterwards.
        changes.seen.clear();
    }
    UniqueIntListVariable tools;
    // Declared after tools because it subscribes to it while being constructed.
    Changes<IntListPtr> changes{tools};
};

TEST_F(UniqueIntListVariableTest, HasNoListUntilRestoredAndThenACopyOfTheInitialList) {
    EXPECT_EQ(tools.RuntimeValue(), nullptr);
    // Without a list, asking is harmless and answers false, while adding throws.
    EXPECT_FALSE(tools.Contains(0));
    EXPECT_THROW(tools.AddElement(1), std::logic_error);

    const IntListPtr initial = ListOf({2});
    tools.SetInitialValue(initial);
    EXPECT_EQ(*tools.GetDefaultValue().AsIntList(), initial);  // the initial list itself
    tools.RestoreState(SaveState());
    ASSERT_EQ(changes.seen.size(), 1u);
    EXPECT_EQ(changes.seen[0], tools.RuntimeValue());
    tools.AddElement(5);
    EXPECT_EQ(*tools.RuntimeValue(), (IntList{2, 5}));
    // Were the list not copied, the 5 would land in the initial list and the next restore would
    // start from {2, 5}.
    EXPECT_EQ(*initial, (IntList{2}));
}

TEST_F(UniqueIntListVariableTest, RestoreCopiesTheSavedListAndRejectsOtherKinds) {
    const IntListPtr saved = ListOf({0, 2});
    tools.RestoreState(SaveState(saved));
    EXPECT_NE(tools.RuntimeValue(), saved);
    tools.AddElement(9);
    EXPECT_EQ(*saved, (IntList{0, 2}));

    const IntListPtr before = tools.RuntimeValue();
    EXPECT_THROW(tools.RestoreState(SaveState(4)), InvalidCastError);
    EXPECT_EQ(tools.RuntimeValue(), before);
}

TEST_F(UniqueIntListVariableTest, CaptureIsTheLiveListAndAssignmentSharesTheList) {
    Restore({1});
    // The capture is no snapshot: it holds the same list, so a later change in place would show in
    // it.
    EXPECT_EQ(*tools.CaptureState().AsIntList(), tools.RuntimeValue());
    // The repeated 4 does not stop an assignment; the list is taken as given.
    const IntListPtr replacement = ListOf({4, 4});
    tools.SetRuntimeValue(replacement);
    EXPECT_EQ(tools.RuntimeValue(), replacement);
    EXPECT_EQ(changes.seen, (std::vector<IntListPtr>{replacement}));
}

TEST_F(UniqueIntListVariableTest, AddElementRefusesDuplicatesWithTheFirstMessage) {
    tools.SetName("OwnedTools");
    Restore({1, 3});
    LogCapture log;
    tools.AddElement(3);
    EXPECT_TRUE(log.Contains("you are trying to add element 3 twice into the OwnedTools list"));
    EXPECT_EQ(*tools.RuntimeValue(), (IntList{1, 3}));
    EXPECT_TRUE(changes.seen.empty());

    tools.AddElement(4);
    EXPECT_EQ(*tools.RuntimeValue(), (IntList{1, 3, 4}));
    EXPECT_EQ(changes.seen, (std::vector<IntListPtr>{tools.RuntimeValue()}));
}

TEST_F(UniqueIntListVariableTest, AddElementAtReplacesInPlaceAndRefusesDuplicates) {
    Restore({1, 3});
    const IntListPtr list = tools.RuntimeValue();
    // Overwrites the 1 at index 0 in the existing list, so {1, 3} becomes {7, 3} for everyone
    // holding the pointer.
    tools.AddElementAt(0, 7);
    EXPECT_EQ(*list, (IntList{7, 3}));
    EXPECT_EQ(tools.RuntimeValue(), list);
    EXPECT_EQ(changes.seen.size(), 1u);

    LogCapture log;
    tools.AddElementAt(0, 3);
    tools.AddElementAt(1, 3);  // writing back the value at that very index is a duplicate too
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    // The wording differs from AddElement's message and does not name the variable.
    EXPECT_TRUE(log.Contains("you are trying to add 3 element twice into the list"));
    EXPECT_EQ(*list, (IntList{7, 3}));
    EXPECT_EQ(changes.seen.size(), 1u);

    // Index 2 equals the size and throws as well: this method replaces and never appends.
    for (int bad : {-1, 2, 100}) EXPECT_THROW(tools.AddElementAt(bad, 8), std::out_of_range) << bad;
    EXPECT_EQ(*list, (IntList{7, 3}));
    EXPECT_EQ(changes.seen.size(), 1u);
}

// The duplicate test comes before anything else: a duplicate is only logged, even at a bad index.
TEST_F(UniqueIntListVariableTest, AddElementAtChecksForADuplicateBeforeTheIndex) {
    Restore({1, 3});
    LogCapture log;
    EXPECT_NO_THROW(tools.AddElementAt(5, 1));
    EXPECT_TRUE(log.Contains("you are trying to add 1 element twice into the list"));
    EXPECT_EQ(*tools.RuntimeValue(), (IntList{1, 3}));
    EXPECT_TRUE(changes.seen.empty());
}

TEST_F(UniqueIntListVariableTest, SortIsAscendingWithoutAnEvent) {
    Restore({5, 1, 3, -2});
    // Listeners are not told of the new order, so whoever depends on it has to read the list again
    // after sorting.
    tools.Sort();
    EXPECT_EQ(*tools.RuntimeValue(), (IntList{-2, 1, 3, 5}));
    EXPECT_TRUE(changes.seen.empty());
}

}  // namespace
