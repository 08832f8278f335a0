/*
 * Checks that money arrives at the right moment when items are sold: an item leaves the buyer's
 * back, hops into the building and goes back to its pool, and the balance rises by its price, at
 * the landing for the market stall or when a flying image arrives for the bank counter. The
 * fixture records the balance at each change, and the tests compare these records with counted
 * frames. The usual order of calls is Building, which also finds the zone, then Carry, then Enter.
 * Tests that go through both buildings destroy one before making the next.
 */
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/WorldText.h"
#include "gameplay/interactables/InventoryCollectingZone.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"
#include "gameplay/processors/sellers/PickableSellerFloatingImage.h"
#include "gameplay/processors/sellers/PickableSellerFloatingText.h"
#include "gameplay/processors/sellers/SellerFloatingTextDefinition.h"
#include "tests/gameplay/economy/EconomyFixture.h"

namespace qv::test {
namespace {

// A buyer carrying items walks into a seller's collecting zone (contacts delivered directly). Apples sell
// for 5, plums for 3, pebbles for 0; the zone takes one item every 0.125 s and each jumps for 0.25 s.
class SellerTest : public EconomyFixture {
  protected:
    // The buyer stands at x = 10 and is never walked to a building, because Enter reports the
    // contact by hand. The camera supplies the screen position against which the start of an image
    // is compared.
    SellerTest() {
        apple = Assets::Load<PickableDefinition>("assets/sellers/Apple");
        plum = Assets::Load<PickableDefinition>("assets/sellers/Plum");
        pebble = Assets::Load<PickableDefinition>("assets/sellers/Pebble");
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->transform()->SetPosition(Vec3(0.f, 10.f, -8.f));
        camera->transform()->SetEulerAngles(Vec3(50.f, 0.f, 0.f));
        buyer = Assets::LoadPrefab("prefabs/Buyer")->Instantiate(Vec3(10.f, 0.f, 0.f), Quat(1, 0, 0, 0));
        inventory = buyer->GetComponent<InventoryManager>();
        body = buyer->GetComponent<CapsuleCollider>();
        // Stores the new balance, not the gain, along with the number of idle apples at that
        // instant. The second list shows whether a sold apple was already back in its pool when
        // its money came in.
        money->ValueChanged.Subscribe([this](int32_t v) {
            changes.push_back(v);
            applesBackAtChange.push_back(apple->Pool()->IdleCount());
        });
    }

    // Takes one item from the pool of each listed kind, in list order, so a kind may appear more
    // than once. It runs half a second of frames, so call it before Enter, or the zone could start
    // taking items while they settle.
    void Carry(std::initializer_list<PickableDefinition*> kinds) {
        for (PickableDefinition* kind : kinds) inventory->AddPickable(kind->Pool()->TakeFromPool());
        RunFor(0.5f);  // settled on the back
    }
    // Leaves the building's zone in the member that Enter and the exit calls use, so it must run
    // before them, and a second call redirects them to the new building. The prefab needs a child
    // named "Zone".
    GameObject* Building(const char* prefab) {
        GameObject* b = Assets::LoadPrefab(prefab)->Instantiate();
        zone = b->transform()->Find("Zone")->gameObject()->GetComponent<InventoryCollectingZone>();
        return b;
    }
    void Enter() { zone->OnTriggerEnter(*body); }

    PickableDefinition* apple = nullptr;
    PickableDefinition* plum = nullptr;
    PickableDefinition* pebble = nullptr;
    Camera* camera = nullptr;
    GameObject* buyer = nullptr;
    InventoryManager* inventory = nullptr;
    CapsuleCollider* body = nullptr;
    InventoryCollectingZone* zone = nullptr;
    // Running balances, one per change: three apples sold from an empty balance give 5, 10, 15.
    std::vector<int32_t> changes;
    std::vector<size_t> applesBackAtChange;
};

TEST_F(SellerTest, ATextSellerPaysEachItemAsItLandsAndShowsTheNumber) {
    Building("prefabs/sellers/MarketStall");
    Carry({apple, apple, apple});
    Enter();
    Run(2);  // 0.125 s: the first apple is taken and jumps
    EXPECT_EQ(inventory->Visible().Count(), 2);
    EXPECT_TRUE(changes.empty()) << "not paid before it lands";
    // Four more frames reach 0.375 s: taken at 0.125 s plus a jump of 0.25 s. The second apple
    // lands at 0.5 s, so exactly one payment is due here.
    Run(4);  // it has landed
    ASSERT_EQ(changes.size(), 1u);
    WorldText* number = GameObject::Find("Floating Number")->GetComponent<WorldText>();
    EXPECT_EQ(number->Text(), "5");
    RunFor(2.f);
    EXPECT_EQ(changes, (std::vector<int32_t>{5, 10, 15})) << "three steps of 5";
    EXPECT_EQ(applesBackAtChange, (std::vector<size_t>{1, 2, 3})) << "each paid as it went back to its pool";
    EXPECT_EQ(inventory->Visible().Count(), 0);
}

// A sale near the 32-bit limit stops at it instead of wrapping round to a negative balance.
TEST_F(SellerTest, ASaleAtTheLimitOfTheBalanceStopsThere) {
    for (const char* building : {"prefabs/sellers/MarketStall", "prefabs/sellers/BankCounter"}) {
        SCOPED_TRACE(building);
        if (std::string_view(building).ends_with("BankCounter")) SpawnHud();
        GameObject* b = Building(building);
        // The limit is 2147483647, which leaves room for 47. Nine apples bring 45, the tenth would
        // overshoot by 3 and the eleventh finds the balance already full. Setting the value again
        // also undoes the first building's sales.
        money->SetRuntimeValue(2147483600);
        changes.clear();
        Carry({apple, apple, apple, apple, apple, apple, apple, apple, apple, apple, apple});
        Enter();
        // The eleventh item is taken at 1.375 s, lands at 1.625 s and, at the bank counter, pays
        // about 1.3 s later, so four seconds cover both buildings.
        RunFor(4.f);
        EXPECT_EQ(money->RuntimeValue(), INT32_MAX);
        // The final balance alone would not reveal a wrap along the way, so each recorded value is
        // checked too.
        for (int32_t v : changes) EXPECT_GT(v, 0);
        zone->OnTriggerExit(*body);
        Object::Destroy(b);
        RunFor(0.5f);
    }
}

TEST_F(SellerTest, KindsAreSoldInTheOrderOfTheList) {
    Building("prefabs/sellers/MarketStall");
    // The kinds alternate, so selling from either end of the pile would also alternate. Two apples
    // followed by two plums can only come from the seller's list.
    Carry({plum, apple, plum, apple});
    Enter();
    RunFor(2.f);
    std::vector<int32_t> steps;
    // Turns balances into gains: 5, 10, 13, 16 becomes 5, 5, 3, 3. The first entry is measured
    // from a starting balance of 0.
    for (size_t i = 0; i < changes.size(); ++i) steps.push_back(changes[i] - (i ? changes[i - 1] : 0));
    EXPECT_EQ(steps, (std::vector<int32_t>{5, 5, 3, 3})) << "apples until none is left, then plums";
}

TEST_F(SellerTest, AnImageSellerPaysOnlyWhenTheImageReachesTheCounter) {
    SpawnHud();
    Building("prefabs/sellers/BankCounter");
    Carry({apple});
    Enter();
    Run(6);  // taken at 0.125 s, landed at 0.375 s
    EXPECT_EQ(apple->Pool()->IdleCount(), 1u) << "consumed";
    EXPECT_TRUE(changes.empty()) << "no money at the landing";
    EXPECT_EQ(imagePool->IdleCount(), 0u) << "an image is on its way";
    // The clock now stands at 1.625 s, just short of the arrival at 0.375 + 1.3 = 1.675 s. The
    // next 0.125 s passes it.
    RunFor(1.25f);
    EXPECT_TRUE(changes.empty());
    RunFor(0.125f);
    EXPECT_EQ(changes, (std::vector<int32_t>{5})) << "paid on arrival, 1.3 s after the landing";
    EXPECT_EQ(imagePool->IdleCount(), 1u);
}

TEST_F(SellerTest, AnItemWorthNothingIsConsumedAndShownAsZero) {
    struct Case {
        const char* building;
        bool hud;
    };
    for (const Case& c :
         {Case{"prefabs/sellers/MarketStall", false}, Case{"prefabs/sellers/BankCounter", true}}) {
        SCOPED_TRACE(c.building);
        GameObject* hud = c.hud ? SpawnHud() : nullptr;
        GameObject* b = Building(c.building);
        const size_t images = imagePool->IdleCount();
        Carry({pebble});
        // Counted after Carry, which has already taken the pebble out of the pool, so a rise of
        // one means that this pebble came back.
        const size_t idle = pebble->Pool()->IdleCount();
        Enter();
        RunFor(2.f);
        EXPECT_EQ(pebble->Pool()->IdleCount(), idle + 1) << "consumed";
        EXPECT_EQ(changes, (std::vector<int32_t>{0})) << "a gain of 0, raised like any other";
        if (c.hud) {
            EXPECT_EQ(imagePool->IdleCount(), images + 1) << "an image flew with 0";
        } else {
            EXPECT_EQ(textPool->IdleCount(), 1u) << "a number rose";
        }
        changes.clear();
        // The exit has to be reported by hand just like the entry, and before the building with
        // the zone is destroyed.
        zone->OnTriggerExit(*body);
        Object::Destroy(b);
        if (hud) Object::Destroy(hud);
    }
}

TEST_F(SellerTest, AnItemHopsIntoTheSellerAndTheImageSetsOutFromWhereItLanded) {
    struct Case {
        const char* building;
        bool image;
    };
    for (const Case& c :
         {Case{"prefabs/sellers/MarketStall", false}, Case{"prefabs/sellers/BankCounter", true}}) {
        SCOPED_TRACE(c.building);
        GameObject* hud = c.image ? SpawnHud() : nullptr;
        GameObject* b = Building(c.building);
        const Vec3 seller = b->transform()->Position();
        Carry({apple});
        Pickable* item = inventory->Visible().At(0);
        const float startY = item->transform()->Position().y;
        Enter();
        Run(2);  // taken at 0.125 s
        ASSERT_EQ(inventory->Visible().Count(), 0);
        float highest = startY;
        // An item turns inactive when it goes back to its pool, which marks the landing. Its
        // transform is still expected to hold the landing position afterwards, and the checks
        // below read it there.
        while (item->gameObject()->ActiveSelf()) {
            highest = std::max(highest, item->transform()->Position().y);
            Run(1);
        }
        ExpectVecNear(item->transform()->Position(), seller, 1e-3f);
        EXPECT_GT(highest, startY + 0.3f) << "hops on its way in";
        EXPECT_LE(highest, std::max(startY, seller.y) + 1.f + 1e-3f) << "no higher than JumpHeight";
        if (c.image) {
            Transform* icon = hud->transform()->Find("Icon");
            // The flying image is a child of the HUD's icon, so one child means one image under
            // way. It is looked at in the very frame the item landed, before it can travel far.
            ASSERT_EQ(icon->ChildCount(), 1);
            const Vec3 onScreen = camera->WorldToScreenPoint(seller);
            EXPECT_LE(glm::distance(icon->GetChild(0)->Position(), onScreen), 100.f + 40.f)
                << "sets out from the landing point";
        }
        RunFor(2.f);
        changes.clear();
        zone->OnTriggerExit(*body);
        Object::Destroy(b);
        if (hud) Object::Destroy(hud);
        Run(1);
    }
}

TEST_F(SellerTest, AnEmptyListTakesNothing) {
    auto* closed = Assets::Load<SellerFloatingTextDefinition>("assets/sellers/Closed");
    GameObject* b = Building("prefabs/sellers/MarketStall");
    // Swaps the list on a seller that already exists, so the zone must go by the current
    // definition and not by the one from the prefab.
    b->GetComponent<PickableSellerFloatingText>()->SetDefinition(closed);
    std::array<PickableDefinition*, 10> results{};
    EXPECT_EQ(b->GetComponent<PickableSellerFloatingText>()->GetRequiredPickableDefinition(results), 0);
    Carry({apple});
    Enter();
    RunFor(1.f);
    EXPECT_EQ(inventory->Visible().Count(), 1);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SellerTest, TheKindsAreReportedInOrderAndNeverPastTheBuffer) {
    GameObject* b = Building("prefabs/sellers/MarketStall");
    auto* seller = b->GetComponent<PickableSellerFloatingText>();
    std::array<PickableDefinition*, 10> results{};
    ASSERT_EQ(seller->GetRequiredPickableDefinition(results), 3);
    EXPECT_EQ(results[0], apple);
    EXPECT_EQ(results[1], plum);
    EXPECT_EQ(results[2], pebble);

    // The capture has to exist before the definition is set, because the complaint about too many
    // kinds is made during that call.
    LogCapture log;
    seller->SetDefinition(Assets::Load<SellerFloatingTextDefinition>("assets/sellers/Crowded"));
    EXPECT_TRUE(log.Contains("more than 10 kinds"));
    std::array<PickableDefinition*, 11> wider{};
    // The array has eleven slots but the seller is given ten. The last slot starts as null and
    // must stay so, which exposes a write past the end of the span.
    EXPECT_EQ(seller->GetRequiredPickableDefinition(std::span(wider).first(10)), 10);
    EXPECT_EQ(wider[10], nullptr) << "nothing written past the zone's buffer";
}

TEST_F(SellerTest, AnItemInFlightWhenItsSellerGoesIsStillPaid) {
    GameObject* stall = Building("prefabs/sellers/MarketStall");
    Carry({apple});
    Enter();
    // At 0.1875 s the apple has been in the air for 0.0625 s of its 0.25 s, so the stall
    // disappears well before the landing. Payment and return to the pool must not depend on the
    // stall being alive.
    Run(3);  // jumping
    ASSERT_EQ(inventory->Visible().Count(), 0);
    Object::Destroy(stall);
    RunFor(1.f);
    EXPECT_EQ(changes, (std::vector<int32_t>{5}));
    EXPECT_EQ(apple->Pool()->IdleCount(), 1u);
}

}  // namespace
}  // namespace qv::test
