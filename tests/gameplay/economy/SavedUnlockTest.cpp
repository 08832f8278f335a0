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
    SavedUnlock* MakeRecord() {
        GameObject* go = GameObject::CreateInactive("Unlock Record");
        auto* record = go->AddComponent<SavedUnlock>();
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

TEST_F(SavedUnlockTest, TheNextStartAppliesEverySavedPurchaseAgain) {
    struct Case {
        bool repeatable;
        int saved;
        bool buildingShown;
        bool unlockerShown;
    };
    const Case cases[] = {
        {false, 0, false, true},  // not bought yet
        {false, 1, true, false},  // bought once: the price tag is gone
        {true, 3, true, true},    // bought three times: three upgrades, and it sells on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        building->SetActive(false);
        zone->SetActive(true);
        upgrades->count = 0;
        unlocker->SetWorkMultipleTimes(c.repeatable);
        timesUnlocked->RestoreState(SaveState(c.saved));
        GameObject* record = MakeRecord()->gameObject();
        Run(1);
        EXPECT_EQ(upgrades->count, c.saved);
        EXPECT_EQ(building->ActiveSelf(), c.buildingShown);
        EXPECT_EQ(zone->ActiveSelf(), c.unlockerShown);
        EXPECT_EQ(timesUnlocked->RuntimeValue(), c.saved) << "applying again buys nothing";
        Object::Destroy(record);
    }
}

}  // namespace
}  // namespace qv::test
