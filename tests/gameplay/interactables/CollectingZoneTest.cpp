// The collecting zone's timing and choice: the collector's kinds in priority order, the newest item of a
// kind, one shared timer cleared on every exit, and no gate on moving actors.
#include "tests/gameplay/interactables/ZoneFixture.h"

namespace qv::test {
namespace {

// Three tests drive the zone through the shared fixture. The table test scripts entering, leaving
// and walking frame by frame, then compares the frames of the takes, what the collector received
// and the time left on the timer. The other two call OnTriggerEnter directly, one to see which
// item leaves the pile and one for a zone whose collector lookup failed.
class CollectingZoneTest : public ZoneFixture {};

TEST_F(CollectingZoneTest, TimingAndChoiceRules) {
    struct Case {
        const char* name;
        std::vector<const char*> wants;
        // A number other than -1 need not match the length of wants: 0 hides a kind that is
        // listed, and 50 against eleven listed kinds reports more than there are.
        int reported;  // -1: as many as wanted
        std::vector<const char*> carried;
        int actors;
        std::vector<ScriptStep> script;
        int frames;
        // One list per actor, holding the frames in which an item left it; an empty inner list is
        // an actor that gave nothing.
        std::vector<std::vector<int>> takes;
        std::vector<const char*> received;
        // In the walking case the take in frame 8 resets the timer to 0, and frames 9, 10 and 11
        // add 0.125 s each, which leaves 0.375 s.
        float timerAtEnd;
    };
    // Ten entries of another kind put Wheat in eleventh place, just past what the zone reads.
    const std::vector<const char*> tenStones(10, "Stone");
    std::vector<const char*> beyondTheBuffer = tenStones;
    beyondTheBuffer.push_back("Wheat");
    // clang-format off
    const Case cases[] = {
        {"the first wanted kind comes first", {"Wheat", "Gem"}, -1, {"Wheat", "Gem", "Wheat"}, 1,
         {{0, 0, Op::Enter}}, 20, {{3, 8, 13}}, {"Wheat", "Wheat", "Gem"}, 0.5f},
        {"an inventory with only the second kind gives it", {"Wheat", "Gem"}, -1, {"Gem"}, 1,
         {{0, 0, Op::Enter}}, 10, {{3}}, {"Gem"}, 0.5f},
        {"nothing wanted is carried: the timer stays full", {"Wheat", "Gem"}, -1, {"Stone", "Shell"}, 1,
         {{0, 0, Op::Enter}}, 10, {{}}, {}, 0.5f},
        {"a collector that wants nothing takes nothing", {"Wheat"}, 0, {"Wheat"}, 1,
         {{0, 0, Op::Enter}}, 10, {{}}, {}, 0.5f},
        {"kinds beyond the buffer are never asked for", beyondTheBuffer, 50, {"Wheat"}, 1,
         {{0, 0, Op::Enter}}, 10, {{}}, {}, 0.5f},
        {"walking actors are emptied too", {"Wheat"}, -1, {"Wheat", "Wheat"}, 1,
         {{0, 0, Op::Walk}, {0, 0, Op::Enter}}, 12, {{3, 8}}, {"Wheat", "Wheat"}, 0.375f},
        {"leaving clears the timer: a full interval after the return", {"Wheat"}, -1,
         {"Wheat", "Wheat", "Wheat"}, 1,
         {{0, 0, Op::Enter}, {5, 0, Op::Leave}, {7, 0, Op::Enter}}, 12, {{3, 10}}, {"Wheat", "Wheat"}, 0.125f},
        {"two actors fill one timer and take turns", {"Wheat"}, -1, {"Wheat", "Wheat", "Wheat"}, 2,
         {{0, 0, Op::Enter}, {0, 1, Op::Enter}}, 14, {{1, 6, 11}, {3, 8, 13}},
         {"Wheat", "Wheat", "Wheat", "Wheat", "Wheat", "Wheat"}, 0.f},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PickableDefinition*> wants;
        for (const char* k : c.wants) wants.push_back(Kind(k));
        TestCollector* collector = nullptr;
        InventoryCollectingZone* zone = CollectingZone(collector, wants);
        collector->reported = c.reported;
        std::vector<TestActor> actors;
        for (int i = 0; i < c.actors; ++i) {
            actors.push_back(Actor());
            for (const char* k : c.carried) actors.back().inventory->AddPickable(Item(Kind(k)));
        }
        // With two actors inside, both add 0.125 s per frame to the one timer. It holds 0.25 s
        // once both have entered and 0.5 s after frame 0, so the first actor gives in frame 1 and
        // the second in frame 3.
        EXPECT_EQ(Play(*zone, actors, c.script, c.frames), c.takes);
        std::vector<PickableDefinition*> received;
        for (const char* k : c.received) received.push_back(Kind(k));
        EXPECT_EQ(collector->received, received);
        EXPECT_FLOAT_EQ(zone->CollectingTimer(), c.timerAtEnd);
    }
}

TEST_F(CollectingZoneTest, TheNewestItemOfTheKindLeavesAndThePileCloses) {
    TestCollector* collector = nullptr;
    // With an interval of 0 the untouched timer already counts as full, so the take happens inside
    // OnTriggerEnter and no frame has to run.
    InventoryCollectingZone* zone = CollectingZone(collector, {wheat}, 0.f);
    TestActor a = Actor();
    Pickable* older = Item(wheat);
    Pickable* theStone = Item(stone);
    Pickable* newer = Item(wheat);
    // The stone lies between the two wheat items. Had the older wheat been taken, it could not
    // still be found at index 0 below.
    for (Pickable* p : {older, theStone, newer}) a.inventory->AddPickable(p);
    zone->OnTriggerEnter(ColliderOf(a));
    ASSERT_EQ(collector->received.size(), 1u) << "a full timer takes at once";
    EXPECT_FALSE(newer->gameObject()->ActiveSelf()) << "the newest went to the collector and its pool";
    EXPECT_EQ(a.inventory->Visible().At(0), older);
    EXPECT_EQ(a.inventory->Visible().At(1), theStone);
}

TEST_F(CollectingZoneTest, AZoneWithoutACollectorSaysSoAndTakesNothing) {
    LogCapture log;
    // Created inactive so that the collector object is set before activation, which is when the
    // zone looks for its collector and logs the error.
    GameObject* zoneObject = GameObject::CreateInactive("Collecting Zone");
    auto* zone = zoneObject->AddComponent<InventoryCollectingZone>();
    zone->SetCollectorObject(GameObject::Create("Plain Shed"));
    zoneObject->SetActive(true);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Inventory Collector not found.");
    EXPECT_EQ(log.Entries()[0].context, "Collecting Zone (InventoryCollectingZone)");
    TestActor a = Actor();
    a.inventory->AddPickable(Item(wheat));
    zone->OnTriggerEnter(ColliderOf(a));
    // A second of frames gives a routine started by mistake the time to take the wheat before it
    // is counted.
    Run(1.f);
    EXPECT_EQ(Carried(a), 1);
    EXPECT_EQ(zone->InsideCount(), 0);
}

}  // namespace
}  // namespace qv::test
