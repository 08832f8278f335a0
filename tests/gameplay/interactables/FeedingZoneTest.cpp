// The feeding zone's timing: one shared timer that fills while an actor stands with room, hands over at
// most one product per routine step, restarts from exactly 0 and is kept when actors leave.
#include "tests/gameplay/interactables/ZoneFixture.h"

namespace qv::test {
namespace {

// 2 x 2 x 2 gives eight places. No case hands one actor more than three products, so room never
// decides the result with this layout.
const RowColumnHeight kRoomy{2, 2, 2, 0.5f, 0.4f};
// Two places only, so two wheat items fill the pile, whether handed over or put there beforehand.
const RowColumnHeight kTwoHigh{1, 1, 2, 0.5f, 0.f};

// The table test covers when products are handed over and what stays on the timer. The tests after
// it cover actors with several colliders, what the zone exchanges with its provider on setup, the
// flight of an item, and entries that must not start feeding at all.
class FeedingZoneTest : public ZoneFixture {};

TEST_F(FeedingZoneTest, TimingRules) {
    // Frames of 0.125 s against an interval of 0.5 s: an actor that enters before frame 0 has 0.125 s
    // from its first step, reaches 0.5 s in frame 2 and is served in frame 3; after each hand-over the
    // timer starts from 0 and the next product comes five frames later.
    struct Case {
        const char* name;
        const char* product;
        int stock;
        RowColumnHeight layout;
        // Bounds the kinds that take no place in the pile. In the Gem case two wheat items fill
        // the pile, yet two gems still go in under a capacity of 2, and then feeding stops.
        int capacity;
        int prefilledWheat;
        int actors;
        // A step acts before its frame runs. In the walking case the timer has 0.375 s after frame
        // 1, holds it through frames 2 to 4, reaches 0.5 s in frame 5 and serves in frame 6.
        std::vector<ScriptStep> script;
        int frames;
        std::vector<std::vector<int>> handOvers;
        // Shows why feeding stopped: 0.5 means the timer filled but the provider had nothing left,
        // while 0 in the full pile cases means it does not even fill without room.
        float timerAtEnd;
    };
    // clang-format off
    const Case cases[] = {
        {"standing: one product per interval", "Wheat", 3, kRoomy, 10, 0, 1,
         {{0, 0, Op::Enter}}, 20, {{3, 8, 13}}, 0.5f},
        {"an empty provider leaves the timer full", "Wheat", 0, kRoomy, 10, 0, 1,
         {{0, 0, Op::Enter}}, 10, {{}}, 0.5f},
        {"walking pauses feeding and the timer", "Wheat", 3, kRoomy, 10, 0, 1,
         {{0, 0, Op::Enter}, {2, 0, Op::Walk}, {5, 0, Op::Stand}}, 20, {{6, 11, 16}}, 0.375f},
        {"a pile that fills stops the feeding", "Wheat", 5, kTwoHigh, 10, 0, 1,
         {{0, 0, Op::Enter}}, 20, {{3, 8}}, 0.f},
        {"a full pile takes no visible kind", "Stone", 5, kTwoHigh, 10, 2, 1,
         {{0, 0, Op::Enter}}, 12, {{}}, 0.f},
        {"a full pile still lets the store fill", "Gem", 5, kTwoHigh, 2, 2, 1,
         {{0, 0, Op::Enter}}, 20, {{3, 8}}, 0.f},
        {"leaving stops the feeding", "Wheat", 5, kRoomy, 10, 0, 1,
         {{0, 0, Op::Enter}, {5, 0, Op::Leave}}, 12, {{3}}, 0.125f},
        {"a timer filled before leaving serves the return at once", "Wheat", 3, kRoomy, 10, 0, 1,
         {{0, 0, Op::Enter}, {3, 0, Op::Leave}, {6, 0, Op::Enter}}, 20, {{6, 10, 15}}, 0.5f},
        {"an exit without an enter is ignored", "Wheat", 2, kRoomy, 10, 0, 1,
         {{1, 0, Op::Leave}, {2, 0, Op::Enter}}, 14, {{5, 10}}, 0.375f},
        {"two actors fill one timer and take turns", "Wheat", 10, kRoomy, 10, 0, 2,
         {{0, 0, Op::Enter}, {0, 1, Op::Enter}}, 14, {{1, 6, 11}, {3, 8, 13}}, 0.f},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProvider* provider = nullptr;
        InventoryFeedingZone* zone = FeedingZone(provider, Kind(c.product), c.stock);
        std::vector<TestActor> actors;
        for (int i = 0; i < c.actors; ++i) {
            actors.push_back(Actor(c.layout, c.capacity));
            // The pile is filled before anyone enters, so there is no room from the routine's
            // first step on.
            for (int w = 0; w < c.prefilledWheat; ++w) actors.back().inventory->AddPickable(Item(wheat));
        }
        // In the early return case the timer is full after frame 2 and survives the exit, so the
        // entry before frame 6 is served in its first step. Frame 6 itself then adds 0.125 s,
        // which puts the next hand-over in frame 10 and the one after in frame 15.
        EXPECT_EQ(Play(*zone, actors, c.script, c.frames), c.handOvers);
        EXPECT_FLOAT_EQ(zone->FeedingTimer(), c.timerAtEnd);
    }
}

TEST_F(FeedingZoneTest, ASecondColliderOfAnActorInsideChangesNothing) {
    TestProvider* provider = nullptr;
    InventoryFeedingZone* zone = FeedingZone(provider, wheat, 5);
    std::vector<TestActor> actors{Actor()};
    // This becomes collider 1, which the fourth value of a script step selects.
    AddCollider(actors[0]);
    const auto handOvers = Play(*zone, actors,
                                {{0, 0, Op::Enter, 0},
                                 {1, 0, Op::Enter, 1},
                                 {4, 0, Op::Leave, 0},
                                 {10, 0, Op::Leave, 1},
                                 {11, 0, Op::Leave, 1}},
                                16);
    // A second routine for the second collider would add 0.25 s per frame and bring the hand-overs
    // forward. Collider 0 leaves before frame 4, but collider 1 keeps the actor inside, so frame 8
    // still serves.
    EXPECT_EQ(handOvers, (std::vector<std::vector<int>>{{3, 8}})) << "one routine, kept until the last exit";
    EXPECT_EQ(zone->InsideCount(), 0);
    // Frame 9 added 0.125 s before the last exit, and the surplus exit before frame 11 changes
    // neither this nor the count.
    EXPECT_FLOAT_EQ(zone->FeedingTimer(), 0.125f);
}

TEST_F(FeedingZoneTest, TheProviderPilesOnTheZoneAndSetsTheInterval) {
    TestProvider* provider = nullptr;
    // 0.75 differs from the 0.5 s of the timing table, so the interval read back below must have
    // come from this setup.
    InventoryFeedingZone* zone = FeedingZone(provider, wheat, 1, 0.75f);
    EXPECT_EQ(provider->stockpilePoint, zone->transform());
    EXPECT_EQ(zone->Provider(), provider);
    EXPECT_FLOAT_EQ(zone->FeedingInterval(), 0.75f);
}

TEST_F(FeedingZoneTest, AHandedOverItemFliesOntoTheActor) {
    TestProvider* provider = nullptr;
    InventoryFeedingZone* zone = FeedingZone(provider, wheat, 1, 0.f);
    std::vector<TestActor> actors{Actor()};
    // Zeroed before the entry so that the 1 read below comes from this hand-over alone.
    wheatCount->SetRuntimeValue(0);
    zone->OnTriggerEnter(ColliderOf(actors[0]));
    ASSERT_EQ(actors[0].inventory->Visible().Count(), 1) << "a full timer serves at once";
    EXPECT_EQ(wheatCount->RuntimeValue(), 1);
    // The inventory lists the item as soon as it is handed over, but the parent is checked only
    // after the flight has had half a second to end.
    Run(0.5f);
    EXPECT_EQ(actors[0].inventory->Visible().At(0)->transform()->Parent(), actors[0].back);
}

TEST_F(FeedingZoneTest, AZoneWithoutAProviderSaysSoAndServesNobody) {
    struct Case {
        const char* name;
        bool withObject;
        std::string message;
    };
    const Case cases[] = {
        {"object without a provider", true,
         "Plain Shed doesn't have any ICollectable implementations. PLease attach a component that has "
         "ICollectable."},
        {"no object", false,
         "None doesn't have any ICollectable implementations. PLease attach a component that has "
         "ICollectable."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew for each case, so the count of one error does not include the case before.
        LogCapture log;
        GameObject* zoneObject = GameObject::CreateInactive("Feeding Zone");
        auto* zone = zoneObject->AddComponent<InventoryFeedingZone>();
        if (c.withObject) zone->SetProviderObject(GameObject::Create("Plain Shed"));
        // The zone looks for its provider on activation, so the provider object has to be set by
        // now.
        zoneObject->SetActive(true);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Entries()[0].message, c.message);
        EXPECT_EQ(log.Entries()[0].context, "Feeding Zone (InventoryFeedingZone)");
        TestActor a = Actor();
        zone->OnTriggerEnter(ColliderOf(a));
        Run(1.f);
        EXPECT_EQ(zone->InsideCount(), 0);
        EXPECT_EQ(Carried(a), 0);
        // The actor was not counted on entry, so its exit has nothing to undo and must simply
        // return.
        zone->OnTriggerExit(ColliderOf(a));
    }
}

TEST_F(FeedingZoneTest, CollidersWithoutAnInventoryAreIgnored) {
    TestProvider* provider = nullptr;
    InventoryFeedingZone* zone = FeedingZone(provider, wheat, 3);
    GameObject* rock = GameObject::Create("Rock");
    Collider* collider = rock->AddComponent<SphereCollider>();
    zone->OnTriggerEnter(*collider);
    EXPECT_EQ(zone->InsideCount(), 0);
    // The exit has to cope with a collider that was ignored on entry.
    zone->OnTriggerExit(*collider);
}

}  // namespace
}  // namespace qv::test
