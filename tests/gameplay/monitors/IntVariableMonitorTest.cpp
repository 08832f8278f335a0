/*
 * Checks that a text on the HUD follows an integer variable through the variable's change event.
 * The fixture restores the amount first and then spawns the HUD, so the monitor has to read the
 * value by itself instead of waiting for a change. The tests then change the variable, switch the
 * monitor or its object off and on, and count the listeners on the event. The last test builds a
 * monitor by hand with its fields unset.
 */
#include "engine/core/Log.h"
#include "engine/ui/UIText.h"
#include "gameplay/monitors/IntVariableMonitor.h"
#include "tests/gameplay/economy/EconomyFixture.h"

namespace qv::test {
namespace {

class IntVariableMonitorTest : public EconomyFixture {
  protected:
    void SetUp() override {
        // Comes before the HUD exists, so no monitor hears this change.
        money->RestoreState(SaveState(250));  // as the save would
        hud = SpawnHud();
        amount = hud->transform()->Find("Amount")->gameObject();
        monitor = amount->GetComponent<IntVariableMonitor>();
        text = amount->GetComponent<UIText>();
        ASSERT_NE(monitor, nullptr);
    }

    GameObject* hud = nullptr;
    GameObject* amount = nullptr;
    IntVariableMonitor* monitor = nullptr;
    UIText* text = nullptr;
};

TEST_F(IntVariableMonitorTest, ShowsTheRestoredValueAndEveryChange) {
    Run(1);
    EXPECT_EQ(text->Text(), "250");
    const struct {
        int value;
        const char* shown;
    } changes[] = {
        {255, "255"}, {0, "0"}, {-3, "-3"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    // No frame runs between setting and reading: the text is updated inside SetRuntimeValue. The
    // smallest int is written as a subtraction because 2147483648 does not fit an int.
    for (const auto& c : changes) {
        money->SetRuntimeValue(c.value);
        EXPECT_EQ(text->Text(), c.shown);
    }
}

// Enabling must do two things, listen again and read the current value. The change to 301 checks
// the first, the jump from 250 to 300 the second.
TEST_F(IntVariableMonitorTest, IgnoresChangesWhileDisabledAndCatchesUpWhenEnabledAgain) {
    Run(1);
    monitor->SetEnabled(false);
    money->SetRuntimeValue(300);
    EXPECT_EQ(text->Text(), "250") << "not following while disabled";
    monitor->SetEnabled(true);
    EXPECT_EQ(text->Text(), "300") << "a stale amount is not left on screen";
    money->SetRuntimeValue(301);
    EXPECT_EQ(text->Text(), "301");

    // The same when its whole object is switched off and on.
    amount->SetActive(false);
    money->SetRuntimeValue(5);
    EXPECT_EQ(text->Text(), "301");
    amount->SetActive(true);
    EXPECT_EQ(text->Text(), "5");
}

// A subscription left behind by disabling would add up to several here and update the text more
// than once per change.
TEST_F(IntVariableMonitorTest, SubscribesOnceAcrossRepeatedEnables) {
    for (int i = 0; i < 3; ++i) {
        monitor->SetEnabled(false);
        monitor->SetEnabled(true);
    }
    EXPECT_EQ(money->ValueChanged.Count(), 1u);
    Object::Destroy(hud);
    // Checked without running a frame: the listener is gone as soon as the HUD is marked for
    // destruction, so a change later in that frame cannot reach it.
    EXPECT_EQ(money->ValueChanged.Count(), 0u) << "unsubscribed when it goes";
}

// Uses the base fixture directly, since the other one's SetUp would spawn a complete HUD.
TEST_F(EconomyFixture, AMonitorWithoutItsFieldsIsReportedAndHarmless) {
    LogCapture log;
    // Activated only after the component is added, with both fields still unset. Each missing
    // field must be named in the log.
    GameObject* go = GameObject::CreateInactive("Bare monitor");
    go->AddComponent<IntVariableMonitor>();
    go->SetActive(true);
    Run(1);
    EXPECT_TRUE(log.Contains("no _monitorVariable"));
    EXPECT_TRUE(log.Contains("no _monitorText"));
}

}  // namespace
}  // namespace qv::test
