#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "tests/gameplay/economy/UnlockerFixture.h"

namespace qv::test {
namespace {

class ResourceSpenderTest : public UnlockerFixture {
  protected:
    void SetUp() override {
        spender = buyer->GetComponent<ResourceSpender>();
        coin = Assets::Load<PickableDefinition>("assets/Coin");
        target = GameObject::Create("Target")->transform();
        target->SetPosition(Vec3(0.f, 2.f, 5.f));
    }
    ResourceSpender* spender = nullptr;
    PickableDefinition* coin = nullptr;
    Transform* target = nullptr;
};

TEST_F(ResourceSpenderTest, ACoinIsShownOnEveryFortyFirstMinusRateStepThatSpends) {
    struct Case {
        int rate;
        int steps;
        int amountEvery;  // every n-th step spends 1, the others 0
        int coins;
    };
    const Case cases[] = {
        {40, 12, 1, 12},  // every step
        {31, 25, 1, 2},   // every 10th
        {1, 80, 1, 2},    // every 40th
        {31, 40, 2, 2},   // steps of 0 are not counted
        {20, 20, 1, 0},   // every 21st: not yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        GameObject* fresh = Assets::LoadPrefab("prefabs/Buyer")->Instantiate();
        auto* s = fresh->GetComponent<ResourceSpender>();
        s->SetVisualFeedbackSpawnRate(c.rate);
        money->SetRuntimeValue(1000);
        const size_t tweensBefore = TweenManager::Get().ActiveCount();
        int spent = 0;
        for (int i = 1; i <= c.steps; ++i) {
            const int amount = i % c.amountEvery == 0 ? 1 : 0;
            s->Spend(coin, amount, target);
            spent += amount;
        }
        EXPECT_EQ(money->RuntimeValue(), 1000 - spent);
        EXPECT_EQ(TweenManager::Get().ActiveCount() - tweensBefore, static_cast<size_t>(c.coins))
            << "one jump per coin";
        RunFor(0.5f);  // every coin has landed and gone back
        Object::Destroy(fresh);
    }
}

// A balance that a save left negative, or a refund (a negative amount), stops at the 32-bit limits.
TEST_F(ResourceSpenderTest, SpendingStopsAtTheLimitsOfTheBalance) {
    money->SetRuntimeValue(INT32_MIN + 2);
    spender->Spend(coin, 5, target);
    EXPECT_EQ(money->RuntimeValue(), INT32_MIN);
    money->SetRuntimeValue(INT32_MAX - 2);
    spender->Spend(coin, -5, target);
    EXPECT_EQ(money->RuntimeValue(), INT32_MAX);
    RunFor(0.5f);
}

TEST_F(ResourceSpenderTest, ACoinJumpsFromTheSpenderToTheTargetAndReturnsToItsPool) {
    spender->SetVisualFeedbackSpawnRate(40);
    buyer->transform()->SetPosition(Vec3(3.f, 0.f, 0.f));
    money->SetRuntimeValue(10);
    spender->Spend(coin, 1, target);
    ASSERT_EQ(coins->IdleCount(), 0u);
    target->SetPosition(Vec3(-5.f, 0.f, 0.f));  // where the target was at the throw counts
    Run(3);
    EXPECT_EQ(coins->IdleCount(), 0u);
    Pickable* thrown = coins->TakeFromPool();  // a second coin: the first is still flying
    ASSERT_NE(thrown, nullptr);
    thrown->ReleaseToPool();
    Run(1);  // 0.25 s: landed
    EXPECT_EQ(coins->IdleCount(), 2u);
}

TEST_F(ResourceSpenderTest, AKindWithoutABalanceIsReportedAndSpendsNothing) {
    LogCapture log;
    auto* other = Assets::Create<PickableDefinition>();  // no Variable
    money->SetRuntimeValue(10);
    spender->SetVisualFeedbackSpawnRate(40);
    spender->Spend(other, 3, target);
    EXPECT_TRUE(log.Contains("without a Variable"));
    EXPECT_EQ(money->RuntimeValue(), 10);
    spender->Spend(coin, 3, target);
    EXPECT_EQ(money->RuntimeValue(), 7);
}

}  // namespace
}  // namespace qv::test
