/*
 * Drives one unlock zone frame by frame and checks how a price leaves the balance, what the sign
 * shows and when the purchase event fires. Price and balance are set before Enter, because the
 * balance found on entry decides whether counting starts. A frame lasts 1/16 s, so the default
 * price of 100 in 2 s takes 32 frames. Where a payment is cut short, the collected amount plus the
 * balance must still equal what the buyer brought. Contacts are delivered by hand except in the
 * last test, which moves the buyer through the physics step.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gameplay/inventory/InventoryManager.h"
#include "tests/gameplay/economy/UnlockerFixture.h"

namespace qv::test {
namespace {

using UnlockerTest = UnlockerFixture;

TEST_F(UnlockerTest, APriceIsPaidOverTwoVisitsAndTheSecondDurationFollowsTheEndValue) {
    EXPECT_EQ(count->Text(), "100") << "a fresh unlocker shows its price";
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.f);

    // The balance covers only part of the price, so counting aims at 30. At 2 s for 100 that takes
    // 0.6 s, which the tenth frame (0.625 s) passes.
    money->SetRuntimeValue(30);
    Enter();
    EXPECT_TRUE(unlocker->IsSpending());
    Run(9);  // 0.5625 s of 0.6
    EXPECT_GT(money->RuntimeValue(), 0);
    EXPECT_LT(money->RuntimeValue(), 30);
    EXPECT_EQ(unlocker->CollectedResource() + money->RuntimeValue(), 30) << "what leaves the balance is paid";
    Run(1);
    EXPECT_FALSE(unlocker->IsSpending());
    EXPECT_EQ(count->Text(), "70");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.3f);
    EXPECT_EQ(money->RuntimeValue(), 0);
    EXPECT_EQ(counter->count, 0);

    Exit();
    EXPECT_EQ(unlocker->CollectedResource(), 30) << "the paid share stays";
    money->SetRuntimeValue(100);
    // The buyer waits outside for 1.25 s with money to spend. The exact frame count below shows
    // that none of this time counts toward the second payment.
    Run(20);
    Enter();
    Run(31);  // 1.9375 s: 30 -> 100 takes the time of the end value, 100 of 100, not of the 70 owed
    EXPECT_TRUE(unlocker->IsSpending());
    EXPECT_EQ(counter->count, 0);
    Run(1);
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(count->Text(), "0");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.f);
    EXPECT_EQ(money->RuntimeValue(), 30);
    EXPECT_FALSE(zone->ActiveSelf()) << "a one-time unlocker goes away";
}

TEST_F(UnlockerTest, ABalanceOfZeroStaysIdleUntilTheBuyerComesBack) {
    money->SetRuntimeValue(0);
    Enter();
    Run(4);
    EXPECT_FALSE(unlocker->IsSpending());
    money->SetRuntimeValue(500);  // earned while standing there
    RunFor(3.f);
    EXPECT_EQ(money->RuntimeValue(), 500) << "nothing restarts by itself";
    EXPECT_EQ(count->Text(), "100");
    Exit();
    Enter();
    RunFor(2.f);
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(money->RuntimeValue(), 400);
}

TEST_F(UnlockerTest, LeavingStopsThePaymentAndKeepsWhatWasPaid) {
    money->SetRuntimeValue(100);
    Enter();
    Run(8);  // 0.5 s: a quarter of the price
    Exit();
    const int paid = unlocker->CollectedResource();
    EXPECT_EQ(paid, 25);
    EXPECT_EQ(money->RuntimeValue(), 75);
    // Three seconds would be enough to finish the price, so an unchanged balance means the payment
    // has stopped.
    RunFor(3.f);
    EXPECT_EQ(money->RuntimeValue(), 75);
    EXPECT_EQ(count->Text(), "75");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.25f);
}

TEST_F(UnlockerTest, MovingInsideDoesNotStopACountThatHasStarted) {
    money->SetRuntimeValue(100);
    Enter();
    Run(4);
    // Standing still is needed only to start. The switch turns off after 0.25 s, and the remaining
    // 1.75 s of counting must run to the end.
    still->still = false;
    RunFor(2.f);
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(money->RuntimeValue(), 0);
}

TEST_F(UnlockerTest, ARepeatableUnlockerSellsThreeTimesInARowWithoutLeaving) {
    unlocker->SetWorkMultipleTimes(true);
    unlocker->SetRequiredResource(10);
    unlocker->SetSpendingSpeed(0.5f);  // a whole price, so each purchase, in 0.5 s
    money->SetRuntimeValue(30);
    Enter();
    std::vector<std::string> shownAfterPurchase;
    int purchases = 0;
    // A purchase takes 8 frames, so three fit into 24 of these 40, and the rest shows that an
    // empty balance buys no fourth. Single steps catch the sign right after a purchase, when it
    // must already be back at the full price. Two purchases in one frame would add only one entry
    // to the list and fail the comparison.
    for (int frame = 0; frame < 40; ++frame) {
        Run(1);
        if (counter->count != purchases) {
            purchases = counter->count;
            shownAfterPurchase.push_back(count->Text());
            EXPECT_FLOAT_EQ(bar->FillAmount(), 0.f);
        }
    }
    EXPECT_EQ(purchases, 3);
    EXPECT_EQ(shownAfterPurchase, (std::vector<std::string>{"10", "10", "10"}));
    EXPECT_EQ(money->RuntimeValue(), 0);
    EXPECT_TRUE(zone->ActiveSelf());
    EXPECT_EQ(unlocker->CollectedResource(), 0);
}

TEST_F(UnlockerTest, AnEntryWhileCountingReplacesThePaymentSoLeavingStopsAllOfIt) {
    money->SetRuntimeValue(60);
    Enter();
    Run(5);
    Enter();  // a second contact of the same buyer
    // Two payments running together could each write their own balance, making it rise between
    // frames. A check after each frame catches that, where a look at the end might miss it.
    for (int frame = 0; frame < 6; ++frame) {
        const int before = money->RuntimeValue();
        Run(1);
        EXPECT_LE(money->RuntimeValue(), before) << "one payment at a time: nothing is paid back";
    }
    Exit();
    const int left = money->RuntimeValue();
    RunFor(2.f);
    EXPECT_EQ(money->RuntimeValue(), left) << "no payment runs on after leaving";
    EXPECT_EQ(unlocker->CollectedResource() + money->RuntimeValue(), 60);
}

TEST_F(UnlockerTest, AnUnlockerDestroyedWhileCountingTakesNothingMore) {
    money->SetRuntimeValue(100);
    Enter();
    Run(4);
    const int left = money->RuntimeValue();
    Object::Destroy(zone);
    RunFor(2.f);
    EXPECT_EQ(money->RuntimeValue(), left);
}

TEST_F(UnlockerTest, OnlyActorsThatCanPayQualify) {
    // The worker has an inventory and a body but nothing to pay with, so the contact is ignored
    // although the balance covers the price.
    GameObject* worker = GameObject::CreateInactive("Worker");
    worker->AddComponent<InventoryManager>();
    auto* workerBody = worker->AddComponent<CapsuleCollider>();
    worker->SetActive(true);
    money->SetRuntimeValue(100);
    unlocker->OnTriggerEnter(*workerBody);
    EXPECT_FALSE(unlocker->IsSpending());
    RunFor(1.f);
    EXPECT_EQ(money->RuntimeValue(), 100);
}

TEST_F(UnlockerTest, APriceBelowOneIsReportedAndTakenAsOne) {
    LogCapture log;
    unlocker->SetRequiredResource(0);
    EXPECT_TRUE(log.Contains("at least 1"));
    EXPECT_EQ(unlocker->RequiredResource(), 1);
    EXPECT_EQ(count->Text(), "1");
    money->SetRuntimeValue(5);
    Enter();
    RunFor(2.f);
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(money->RuntimeValue(), 4);
}

TEST_F(UnlockerTest, AnInstantPriceIsPaidOnePurchaseAtATime) {
    unlocker->SetSpendingSpeed(0.f);  // no counting time at all
    unlocker->SetWorkMultipleTimes(true);
    unlocker->SetRequiredResource(10);
    money->SetRuntimeValue(35);
    Enter();
    RunFor(1.f);
    // 35 buys three times at 10 and leaves 5, so the sign shows the 5 still owed on the fourth.
    EXPECT_EQ(counter->count, 3);
    EXPECT_EQ(unlocker->CollectedResource(), 5) << "the rest is counted into the fourth";
    EXPECT_EQ(money->RuntimeValue(), 0);
    EXPECT_EQ(count->Text(), "5");
}

// Walking in: the check looks again every 0.1 s, so payment starts at most 0.1 s (and a frame) after
// the buyer stands still.
class UnlockerWalkInTest : public UnlockerFixture {
  protected:
    static constexpr float kFineDt = 0.01f;
    void RunFine(float seconds) {
        // Adding 0.5 rounds to the nearest frame count. A quotient that lands just under 57 would
        // otherwise be cut to 56.
        for (int i = 0; i < static_cast<int>(seconds / kFineDt + 0.5f); ++i) engine.Frame(kFineDt);
    }
};

TEST_F(UnlockerWalkInTest, PaymentStartsWithinATenthOfASecondOfStandingStill) {
    // These walks end at different points between two checks, such as 0.05 s past one for 0.35 and
    // 0.07 s for 0.57, so lucky timing cannot hide a late start.
    for (float walkFor : {0.35f, 0.42f, 0.5f, 0.57f}) {
        SCOPED_TRACE(walkFor);
        unlocker->SetRequiredResource(100);
        money->SetRuntimeValue(100);
        still->still = false;
        Enter();
        RunFine(walkFor);
        EXPECT_FALSE(unlocker->IsSpending()) << "no payment while walking";
        EXPECT_EQ(money->RuntimeValue(), 100);
        still->still = true;
        float waited = 0.f;
        while (!unlocker->IsSpending() && waited < 1.f) {
            engine.Frame(kFineDt);
            waited += kFineDt;
        }
        EXPECT_TRUE(unlocker->IsSpending());
        EXPECT_LE(waited, 0.1f + kFineDt + 1e-4f);
        Exit();
    }
}

TEST_F(UnlockerTest, TheBuyerWalkingThroughTheTriggerStartsAndStopsThePayment) {
    money->SetRuntimeValue(100);
    buyer->transform()->SetPosition(Vec3(0.f, 0.f, 0.f));
    Run(2);  // a physics step sees the contact
    EXPECT_TRUE(unlocker->IsSpending());
    // Six frames are far fewer than the 32 of a full price, so the buyer leaves in the middle of a
    // payment.
    Run(6);
    buyer->transform()->SetPosition(Vec3(10.f, 0.f, 0.f));
    Run(2);
    EXPECT_FALSE(unlocker->IsSpending());
    const int paid = unlocker->CollectedResource();
    EXPECT_GT(paid, 0);
    EXPECT_EQ(paid + money->RuntimeValue(), 100);
}

}  // namespace
}  // namespace qv::test
