// The inventory front: routing by kind, the interactability gate, the per-kind counters, the random take
// across parts and an actor configured from content.
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "tests/gameplay/inventory/InventoryFixture.h"

namespace qv::test {
namespace {

// One layer of 2 x 2, so four slots.
const RowColumnHeight kPile{2, 2, 1, 0.5f, 0.4f};

class InventoryManagerTest : public InventoryFixture {};

TEST_F(InventoryManagerTest, EveryRequestGoesToThePartOfTheKind) {
    struct Case {
        const char* name;
        bool visible;
    };
    const Case cases[] = {{"Wheat", true}, {"Stone", true}, {"Gem", false}, {"Shell", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickableDefinition* kind = Kind(c.name);
        TestActor a = MakeActor(kPile, 5);
        // Both parts are viewed through their common base, so the same checks serve either kind
        // with the roles swapped.
        InventoryBase& own = c.visible ? static_cast<InventoryBase&>(a.inventory->Visible())
                                       : static_cast<InventoryBase&>(a.inventory->Invisible());
        InventoryBase& other = c.visible ? static_cast<InventoryBase&>(a.inventory->Invisible())
                                         : static_cast<InventoryBase&>(a.inventory->Visible());
        EXPECT_FALSE(a.inventory->ContainsPickable(kind));
        Pickable* item = Item(kind);
        a.inventory->AddPickable(item);
        EXPECT_EQ(own.Count(), 1);
        // Checking the other part as well catches an item that is put into both.
        EXPECT_EQ(other.Count(), 0);
        EXPECT_TRUE(a.inventory->ContainsPickable(kind));
        Pickable* taken = nullptr;
        ASSERT_TRUE(a.inventory->TakePickable(kind, taken));
        // The same object must come back, not another item of that kind.
        EXPECT_EQ(taken, item);
        EXPECT_TRUE(own.IsEmpty());
    }
}

// The interactability gate sits in CanTakePickable alone. ContainsPickable and TakePickable ignore
// it, so a zone can still empty an actor that walks.
TEST_F(InventoryManagerTest, AMovingActorGetsNothingButCanStillBeEmptied) {
    TestActor a = MakeActor(kPile, 5);
    a.inventory->AddPickable(Item(wheat));
    a.inventory->AddPickable(Item(gem));
    a.interactor->interactable = false;
    EXPECT_FALSE(a.inventory->IsInteractable());
    // Both parts have room for each of these kinds, so a refusal can come only from the gate.
    for (PickableDefinition* kind : {wheat, stone, gem, shell})
        EXPECT_FALSE(a.inventory->CanTakePickable(kind));
    EXPECT_TRUE(a.inventory->ContainsPickable(wheat));
    Pickable* taken = nullptr;
    EXPECT_TRUE(a.inventory->TakePickable(wheat, taken));
    EXPECT_TRUE(a.inventory->TakePickable(gem, taken));

    a.interactor->interactable = true;
    // The two takes emptied both parts, so with the gate open again nothing stands in the way of
    // the four kinds.
    for (PickableDefinition* kind : {wheat, stone, gem, shell})
        EXPECT_TRUE(a.inventory->CanTakePickable(kind));
}

TEST_F(InventoryManagerTest, AnActorWithoutAnInteractorMayAlwaysTrade) {
    TestActor a = MakeActor(kPile, 5, Vec3(0.f), false);
    EXPECT_TRUE(a.inventory->IsInteractable());
    EXPECT_TRUE(a.inventory->CanTakePickable(wheat));
    // A null kind is refused even though this actor may trade, so the missing interactor does not
    // bypass the check of the kind.
    EXPECT_FALSE(a.inventory->CanTakePickable(nullptr));
}

TEST_F(InventoryManagerTest, CountersFollowTheItemsOfTheirKindThroughEitherPart) {
    TestActor a = MakeActor(kPile, 10);
    // Starting at 10 rather than 0 shows that the counter is moved by each item and not set to the
    // number carried: three wheat give 13.
    wheatCount->SetRuntimeValue(10);
    gemCount->SetRuntimeValue(0);
    int changes = 0;
    // Subscribed after the starting value is set, so that assignment is not among the counted
    // changes.
    wheatCount->ValueChanged.Subscribe([&](int32_t) { ++changes; });

    for (int i = 0; i < 3; ++i) a.inventory->AddPickable(Item(wheat));
    for (int i = 0; i < 2; ++i) a.inventory->AddPickable(Item(gem));
    // With the three wheat this makes seven items on a pile of four slots. Adding does not check
    // for room; callers ask CanTakePickable first.
    for (int i = 0; i < 4; ++i) a.inventory->AddPickable(Item(stone));
    a.inventory->AddPickable(Item(shell));
    EXPECT_EQ(wheatCount->RuntimeValue(), 13);
    EXPECT_EQ(gemCount->RuntimeValue(), 2);
    EXPECT_EQ(changes, 3) << "uncounted kinds touch no counter";

    Pickable* taken = nullptr;
    ASSERT_TRUE(a.inventory->TakePickable(wheat, taken));
    ASSERT_TRUE(a.inventory->TakePickable(gem, taken));
    ASSERT_TRUE(a.inventory->TakePickable(stone, taken));
    ASSERT_TRUE(a.inventory->TakePickable(shell, taken));
    // One item of each kind was taken: wheat goes from 13 to 12 and gems from 2 to 1, while the
    // stone and shell change neither.
    EXPECT_EQ(wheatCount->RuntimeValue(), 12);
    EXPECT_EQ(gemCount->RuntimeValue(), 1);
}

// A counter at a 32-bit limit stays there instead of wrapping round to the other sign.
TEST_F(InventoryManagerTest, CountersStopAtTheLimits) {
    TestActor a = MakeActor(kPile, 10);
    // One more would overflow a signed 32-bit integer, so the add has to leave the value as it is.
    wheatCount->SetRuntimeValue(INT32_MAX);
    a.inventory->AddPickable(Item(wheat));
    EXPECT_EQ(wheatCount->RuntimeValue(), INT32_MAX);
    // The wheat added above is still carried, so taking it would push the counter below the
    // smallest value.
    wheatCount->SetRuntimeValue(INT32_MIN);
    Pickable* taken = nullptr;
    ASSERT_TRUE(a.inventory->TakePickable(wheat, taken));
    EXPECT_EQ(wheatCount->RuntimeValue(), INT32_MIN);
}

TEST_F(InventoryManagerTest, CountingPausesWhileTheManagerIsDisabledAndNeverDoubles) {
    TestActor a = MakeActor(kPile, 10);
    wheatCount->SetRuntimeValue(0);
    a.inventory->SetEnabled(false);
    // The item enters the pile although the manager is disabled. Only the counting stops, and it
    // is not caught up on later.
    a.inventory->AddPickable(Item(wheat));
    EXPECT_EQ(wheatCount->RuntimeValue(), 0);
    // Enabled twice with a disable in between. If an earlier subscription survived, the next item
    // would be counted twice and give 2 instead of 1.
    a.inventory->SetEnabled(true);
    a.inventory->SetEnabled(false);
    a.inventory->SetEnabled(true);
    a.inventory->AddPickable(Item(wheat));
    EXPECT_EQ(wheatCount->RuntimeValue(), 1);
    Pickable* taken = nullptr;
    ASSERT_TRUE(a.inventory->TakePickable(wheat, taken));
    // The pile still holds one wheat here while the counter reads 0: two were added, one of them
    // uncounted, and one was taken. The counter follows events and is not derived from the
    // contents.
    EXPECT_EQ(wheatCount->RuntimeValue(), 0);
}

TEST_F(InventoryManagerTest, TheRandomTakeChoosesAPartThatHoldsItems) {
    TestActor a = MakeActor(kPile, 10);
    Pickable* out = nullptr;
    // With both parts empty the take fails and leaves the output null.
    EXPECT_FALSE(a.inventory->TakeRandomPickable(out));
    EXPECT_EQ(out, nullptr);

    // Only the store holds items: every take comes from it.
    for (int i = 0; i < 3; ++i) a.inventory->AddPickable(Item(gem));
    // A choice that ignored emptiness would pick the pile about half the time and fail, so three
    // takes in a row would succeed in only about one run in eight.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(a.inventory->TakeRandomPickable(out));
        EXPECT_EQ(out->Definition(), gem);
    }

    // Both hold sellable items: over many draws both parts give.
    int fromPile = 0, fromStore = 0;
    // One sellable item in each part means that a draw cannot miss once the part is chosen, so
    // each of the hundred takes must succeed.
    a.inventory->AddPickable(Item(wheat));
    a.inventory->AddPickable(Item(gem));
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(a.inventory->TakeRandomPickable(out));
        (out->Definition() == wheat ? fromPile : fromStore)++;
        // The item goes back at once, so each draw starts from the same contents.
        a.inventory->AddPickable(out);
    }
    // An even choice gives about 50 each with a standard deviation of 5, so 25 lies five
    // deviations below and tells a real bias from chance.
    EXPECT_GT(fromPile, 25);
    EXPECT_GT(fromStore, 25);
    // The loop returned its last item, so both parts still hold exactly one for these directed
    // takes.
    EXPECT_TRUE(a.inventory->TakeRandomVisiblePickable(out));
    EXPECT_EQ(out->Definition(), wheat);
    EXPECT_TRUE(a.inventory->TakeRandomInvisiblePickable(out));
    EXPECT_EQ(out->Definition(), gem);
}

TEST_F(InventoryManagerTest, ItemsWithoutAKindAreRefused) {
    TestActor a = MakeActor(kPile, 10);
    // Without a kind there is no way to choose a part, so adding throws. The queries below treat a
    // null kind as simply not carried and return false.
    EXPECT_THROW(a.inventory->AddPickable(nullptr), std::invalid_argument);
    // Built by hand instead of through Item, because a pool would give it a kind.
    Pickable* kindless = GameObject::Create("Kindless")->AddComponent<Pickable>();
    EXPECT_THROW(a.inventory->AddPickable(kindless), std::invalid_argument);
    Pickable* taken = nullptr;
    EXPECT_FALSE(a.inventory->TakePickable(nullptr, taken));
    EXPECT_FALSE(a.inventory->ContainsPickable(nullptr));
}

TEST_F(InventoryManagerTest, AnActorIsConfiguredFromContent) {
    GameObject* actor = Assets::LoadPrefab("prefabs/Actor")->Instantiate();
    auto* inventory = actor->GetComponent<InventoryManager>();
    ASSERT_NE(inventory, nullptr);
    const InventoryVisible& pile = inventory->Visible();
    // The stacking point must be the child of this instance, so a reference inside the prefab has
    // to be redirected to the copy.
    EXPECT_EQ(pile.StackingPoint(), actor->transform()->Find("Back"));
    EXPECT_FLOAT_EQ(pile.PickUpDuration(), 0.25f);
    EXPECT_EQ(pile.PickUpEase(), Ease::InOutSine);
    EXPECT_EQ(pile.Layout().GetCapacity(), 8);
    EXPECT_FLOAT_EQ(pile.Layout().RowColumnOffset, 0.4f);
    const InventoryInvisible& store = inventory->Invisible();
    // As with the pile, the reference must lead to this actor's own child.
    EXPECT_EQ(store.StackingPoint(), actor->transform()->Find("Store"));
    EXPECT_EQ(store.Capacity(), 3);
    EXPECT_EQ(store.PickUpEase(), Ease::OutCubic) << "the default curve";

    // The pile is configured per actor: a second one starts empty.
    inventory->AddPickable(Item(wheat));
    // Created after the first actor has received its wheat, so contents shared between instances
    // would show up here.
    GameObject* second = Assets::LoadPrefab("prefabs/Actor")->Instantiate();
    EXPECT_TRUE(second->GetComponent<InventoryManager>()->Visible().IsEmpty());
}

TEST_F(InventoryManagerTest, MissingStackingPointsAndImpossibleLayoutsAreReported) {
    // Must exist before the object is activated, because the problems are reported at that point.
    LogCapture log;
    GameObject* go = GameObject::CreateInactive("Bare");
    auto* inventory = go->AddComponent<InventoryManager>();
    // Zero rows and forty layers both fall outside 1..30, while two columns are valid. The bad
    // values are pulled to the nearest limit and the good one is kept, giving 1 x 2 x 30 = 60
    // slots.
    inventory->Visible().SetLayout(RowColumnHeight{0, 2, 40, 0.5f, 0.5f});
    go->SetActive(true);
    EXPECT_TRUE(log.Contains("Visible inventory has no StackingPoint."));
    EXPECT_TRUE(log.Contains("Invisible inventory has no StackingPoint."));
    EXPECT_TRUE(log.Contains("RowCount must lie in 1..30, got 0"));
    EXPECT_TRUE(log.Contains("HeightCount must lie in 1..30, got 40"));
    EXPECT_EQ(inventory->Visible().Layout().GetCapacity(), 1 * 2 * 30);
    inventory->AddPickable(Item(wheat));  // still plays: the item goes to the root
    // Neither the missing stacking points nor the corrected layout stops the inventory from
    // accepting items.
    EXPECT_EQ(inventory->Visible().Count(), 1);
}

}  // namespace
}  // namespace qv::test
