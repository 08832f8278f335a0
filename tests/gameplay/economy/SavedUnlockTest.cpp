#include <string>

#include "engine/core/Log.h"
#include "gameplay/economy/SavedUnlock.h"
#include "tests/gameplay/economy/UnlockerFixture.h"

namespace qv::test {
namespace {

// A building that an unlock zone opens, a record of its purchases in a saved count, and an upgrade
// (the counter) bound to each purchase.
class SavedUnlockTest : public UnlockerFixture {
  protected:
    SavedUnlockTest() {
        timesUnlocked = Assets::Create<IntVariable>();
        timesUnlocked->SetGuid("test-times-unlocked");
        timesUnlocked->RestoreState(SaveState());
        building = GameObject::CreateInactive("Second Field");
        upgrades = GameObject::Create("Upgrades")->AddComponent<UnlockCounter>();
    }
    // As a scene load builds it: configured, then woken.
    SavedUnlock* MakeRecord(int32_t maxTimes = 100, float growth = 1.f) {
        GameObject* go = GameObject::CreateInactive("Unlock Record");
        auto* record = go->AddComponent<SavedUnlock>();
        record->SetMaxTimesUnlocked(maxTimes);
        record->SetPriceGrowth(growth);
        record->SetTimesUnlocked(timesUnlocked);
        record->SetUnlocker(unlocker);
        record->SetUnlockedObjects({building});
        record->OnApplied().Add(upgrades, "UnlockCounter", "Count");
        go->SetActive(true);
        return record;
    }

    IntVariable* timesUnlocked = nullptr;
    GameObject* building = nullptr;
    UnlockCounter* upgrades = nullptr;
};

TEST_F(SavedUnlockTest, APurchaseIsCountedAndApplied) {
    SavedUnlock* record = MakeRecord();
    unlocker->OnUnlocked().Add(record, "SavedUnlock", "Unlock");
    Run(1);
    EXPECT_FALSE(building->ActiveSelf());
    money->SetRuntimeValue(100);
    Enter();
    RunFor(2.f);
    EXPECT_EQ(timesUnlocked->RuntimeValue(), 1);
    EXPECT_TRUE(building->ActiveSelf());
    EXPECT_EQ(upgrades->count, 1);
}

// A saved count is clamped to what its unlock allows (once, or up to the cap of a repeatable purchase),
// with a warning, and only then applied again: a huge count from a file costs no more than the cap.
TEST_F(SavedUnlockTest, TheNextStartAppliesEverySavedPurchaseAgain) {
    struct Case {
        bool repeatable;
        int32_t saved;
        int32_t applied;  // also the count after the start
        bool buildingShown;
        bool unlockerShown;
    };
    const Case cases[] = {
        {false, 0, 0, false, true},          // not bought yet
        {false, 1, 1, true, false},          // bought once: the price tag is gone
        {true, 3, 3, true, true},            // bought three times: three upgrades, and it sells on
        {true, 10, 10, true, false},         // bought as often as it can be: sold out
        {false, 2, 1, true, false},          // a once-only purchase counted twice
        {false, -5, 0, false, true},         // fewer than none
        {true, INT32_MAX, 10, true, false},  // two billion upgrades would take a minute to apply
        {true, INT32_MIN, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        building->SetActive(false);
        zone->SetActive(true);
        upgrades->count = 0;
        unlocker->SetWorkMultipleTimes(c.repeatable);
        timesUnlocked->RestoreState(SaveState(c.saved));
        LogCapture log;
        SavedUnlock* record = MakeRecord(10);
        Run(1);
        EXPECT_EQ(upgrades->count, c.applied);
        EXPECT_EQ(building->ActiveSelf(), c.buildingShown);
        EXPECT_EQ(zone->ActiveSelf(), c.unlockerShown);
        EXPECT_EQ(timesUnlocked->RuntimeValue(), c.applied) << "applying again buys nothing";
        EXPECT_EQ(log.Contains("saved count " + std::to_string(c.saved), LogLevel::Warning),
                  c.saved != c.applied);
        Object::Destroy(record->gameObject());
    }
}

// A repeatable purchase sells on until its cap; the last one puts the unlocker away.
TEST_F(SavedUnlockTest, ARepeatablePurchaseSellsOutAtItsCap) {
    unlocker->SetWorkMultipleTimes(true);
    SavedUnlock* record = MakeRecord(2);
    unlocker->OnUnlocked().Add(record, "SavedUnlock", "Unlock");
    Run(1);
    money->SetRuntimeValue(1000);
    Enter();
    RunFor(6.f);
    EXPECT_EQ(timesUnlocked->RuntimeValue(), 2);
    EXPECT_EQ(upgrades->count, 2);
    EXPECT_FALSE(zone->ActiveSelf());
    EXPECT_EQ(money->RuntimeValue(), 1000 - 2 * unlocker->RequiredResource());
}

// A growing price: each purchase asks the first price times the growth once more, also after a restart
// (the saved count decides the price), and what is paid towards the next purchase starts from 0.
TEST_F(SavedUnlockTest, ARepeatablePurchaseGrowsInPriceWithEachOneAndAfterARestart) {
    unlocker->SetWorkMultipleTimes(true);
    SavedUnlock* record = MakeRecord(5, 1.5f);
    unlocker->OnUnlocked().Add(record, "SavedUnlock", "Unlock");
    Run(1);
    EXPECT_EQ(unlocker->RequiredResource(), 100);
    money->SetRuntimeValue(100 + 150 + 50);
    Enter();
    RunFor(8.f);
    EXPECT_EQ(timesUnlocked->RuntimeValue(), 2);
    EXPECT_EQ(unlocker->RequiredResource(), 225) << "100, then 150, then 225";
    EXPECT_EQ(unlocker->CollectedResource(), 50) << "the rest is paid towards the next";
    EXPECT_EQ(money->RuntimeValue(), 0);
    EXPECT_EQ(record->PriceAfter(4), 506) << "100 x 1.5^4, rounded";

    // The next start: a fresh unlocker at its configured price, and the saved count of 2.
    Object::Destroy(record->gameObject());
    unlocker->SetRequiredResource(100);
    Run(1);
    MakeRecord(5, 1.5f);
    Run(1);
    EXPECT_EQ(unlocker->RequiredResource(), 225);
}

// Without growth the price stays; a growth below 1 is taken as 1, with an error.
TEST_F(SavedUnlockTest, NoGrowthKeepsThePriceAndAShrinkingOneIsRepaired) {
    unlocker->SetWorkMultipleTimes(true);
    SavedUnlock* record = MakeRecord(5, 1.f);
    Run(1);
    EXPECT_EQ(record->PriceAfter(3), 100);
    LogCapture log;
    SavedUnlock* shrinking = MakeRecord(5, 0.5f);
    EXPECT_EQ(shrinking->PriceGrowth(), 1.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace qv::test
