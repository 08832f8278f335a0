// The multiple-condition building and its monitor: needs counted at hand-over, the batch made inside the
// call that delivers the last input, only unsatisfied kinds offered to the collecting zone, an output
// pile without limit, and a monitor whose rows follow the building, or that warns once and shows no
// counts when its rows do not match the ruleset.
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "gameplay/interactables/InventoryCollectingZone.h"
#include "gameplay/monitors/ConditionMonitorEntity.h"
#include "gameplay/monitors/MultipleConditionMonitor.h"
#include "tests/gameplay/processors/transformers/TransformerFixture.h"

namespace qv::test {
namespace {

// Holds four items, so one batch of three fits without going past the layout.
const RowColumnHeight kTwoByTwoPile{2, 2, 1, 0.4f, 0.5f};

// The members describe the monitor built last: each call of Monitor replaces the input rows and
// the output row that Texts and the checks read.
class MultipleConditionTest : public TransformerFixture {
  protected:
    // Grain x 2 and Water x 1 make Loaf x 3.
    PickableTransformerMultipleCondition* Bakery(const RowColumnHeight& layout = kTwoByTwoPile) {
        // The order of this list matters. The kinds are offered to the collecting zone in it, and
        // the monitor's rows follow it, so grain is index 0 and water index 1 throughout.
        return Batcher(BatchOf({{grain, 2}, {water, 1}}, {loaf, 3}, layout));
    }

    static ConditionMonitorEntity* Row(Transform* parent, const std::string& name) {
        // The row stays inactive until its image and text field are set, so it never wakes half
        // built.
        GameObject* row = GameObject::CreateInactive(name);
        row->transform()->SetParent(parent, false);
        auto* entity = row->AddComponent<ConditionMonitorEntity>();
        GameObject* icon = GameObject::Create("Icon");
        icon->transform()->SetParent(row->transform(), false);
        entity->SetImage(icon->AddComponent<UIImage>());
        GameObject* count = GameObject::Create("Count");
        count->transform()->SetParent(row->transform(), false);
        entity->SetTextField(count->AddComponent<UIText>());
        entity->Text()->SetText("7");  // whatever the content left in it
        row->SetActive(true);
        return entity;
    }
    // A monitor under the building with the given number of input rows; it finds the building itself.
    MultipleConditionMonitor* Monitor(PickableTransformerMultipleCondition* building, int inputRows) {
        // The monitor is placed under the building and given its rows while inactive. Activation
        // is when it looks for the building on its parent and compares its rows with the ruleset,
        // so both have to be in place by then.
        GameObject* go = GameObject::CreateInactive("Monitor");
        go->transform()->SetParent(building->transform(), false);
        std::vector<Ref<ConditionMonitorEntity>> rows;
        for (int i = 0; i < inputRows; ++i)
            rows.emplace_back(Row(go->transform(), "Input " + std::to_string(i)));
        output = Row(go->transform(), "Output");
        auto* m = go->AddComponent<MultipleConditionMonitor>();
        m->SetInputs(rows);
        m->SetOutput(output);
        inputs.clear();
        for (const auto& r : rows) inputs.push_back(r.get());
        go->SetActive(true);
        return m;
    }
    // Covers the input rows only, in ruleset order; the output row is read separately.
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const ConditionMonitorEntity* r : inputs) t.push_back(r->Text()->Text());
        return t;
    }

    std::vector<ConditionMonitorEntity*> inputs;
    ConditionMonitorEntity* output = nullptr;
    // Buffer for GetRequiredPickableDefinition. Only the slots below the returned count are read,
    // since later ones may still hold kinds from an earlier call.
    std::array<PickableDefinition*, IInventoryCollector::kMaxRequiredKinds> wanted{};
};

TEST_F(MultipleConditionTest, TwoAAndOneBMakeThreeCAtTheDeliveryOfBWithTheMonitorAtEveryStep) {
    PickableTransformerMultipleCondition* bakery = Bakery();
    MultipleConditionMonitor* monitor = Monitor(bakery, 2);
    ASSERT_TRUE(monitor->ShowsCounts());
    EXPECT_EQ(monitor->Transformer(), bakery) << "found on its parent";
    EXPECT_EQ(Texts(), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(inputs[0]->Image()->Sprite(), "icons/Grain.png");
    EXPECT_EQ(inputs[1]->Image()->Sprite(), "icons/Water.png");
    EXPECT_EQ(output->Text()->Text(), "3");
    EXPECT_EQ(output->Image()->Sprite(), "icons/Loaf.png");

    // Subscribed after the monitor: sees its rows as they stand after each event.
    std::vector<std::pair<std::string, int>> collected;
    std::vector<std::vector<std::string>> rowsAtCollected, rowsAtProduced;
    std::vector<int> pileAtProduced;
    // The second argument is what is still needed of that kind after the delivery, so the first of
    // two grains reports 1 and the second reports 0.
    bakery->Collected.Subscribe([&](PickableDefinition* kind, int32_t left) {
        collected.emplace_back(kind->Name(), left);
        rowsAtCollected.push_back(Texts());
    });
    // Notes both the rows and the pile at the moment of the event, which shows that the loaves are
    // already on the pile and the needs already reset when it is raised.
    bakery->Produced.Subscribe([&] {
        rowsAtProduced.push_back(Texts());
        pileAtProduced.push_back(bakery->SpawnedPickables().Count());
    });

    ASSERT_EQ(bakery->GetRequiredPickableDefinition(wanted), 2);
    EXPECT_EQ(wanted[0], grain);
    EXPECT_EQ(wanted[1], water);
    // HandOver runs no frames here, so everything checked up to the end of the test happens inside
    // the calls themselves.
    HandOver(*bakery, grain);
    HandOver(*bakery, grain);
    ASSERT_EQ(bakery->GetRequiredPickableDefinition(wanted), 1) << "grain is satisfied";
    EXPECT_EQ(wanted[0], water);
    EXPECT_EQ(bakery->SpawnedPickables().Count(), 0);
    HandOver(*bakery, water);

    EXPECT_EQ(collected,
              (std::vector<std::pair<std::string, int>>{{"Grain", 1}, {"Grain", 0}, {"Water", 0}}));
    // The last delivery still shows 0 and 0: Collected comes before the needs are reset, and
    // Produced follows with 2 and 1. Swapping the two events would hide the completed state from
    // the monitor.
    EXPECT_EQ(rowsAtCollected, (std::vector<std::vector<std::string>>{{"1", "1"}, {"0", "1"}, {"0", "0"}}));
    EXPECT_EQ(rowsAtProduced, (std::vector<std::vector<std::string>>{{"2", "1"}}));
    EXPECT_EQ(pileAtProduced, std::vector<int>{3}) << "made within the delivery of the last input";
    EXPECT_EQ(output->Text()->Text(), "3") << "the output row never changes";
    EXPECT_EQ(bakery->RemainingNeed(grain), 2);
    EXPECT_EQ(bakery->RemainingNeed(water), 1);
    EXPECT_EQ(bakery->GetRequiredPickableDefinition(wanted), 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bakery->SpawnedPickables().At(i)->Definition(), loaf);
}

TEST_F(MultipleConditionTest, ACarrierOfBothKindsGivesOnlyTheOneStillNeeded) {
    PickableTransformerMultipleCondition* bakery = Bakery();
    bakery->Definition()->SetCollectingFromInventoryInterval(0.25f);
    GameObject* zoneObject = GameObject::CreateInactive("Collecting Zone");
    auto* zone = zoneObject->AddComponent<InventoryCollectingZone>();
    zone->SetCollectorObject(bakery->gameObject());
    zoneObject->SetActive(true);
    // Two grains fill that need in advance, which leaves water as the sole kind the building still
    // asks for.
    HandOver(*bakery, grain);
    HandOver(*bakery, grain);

    TestActor actor = MakeActor(RowColumnHeight{2, 2, 2, 0.5f, 0.4f}, 10, Vec3(20.f, 0.f, 0.f));
    Collider* body = actor.object->AddComponent<SphereCollider>();
    actor.inventory->AddPickable(Item(water));
    actor.inventory->AddPickable(Item(grain));  // the newest, on top
    // The actor stands far from the building, so the contact is delivered by hand.
    zone->OnTriggerEnter(*body);
    std::vector<std::string> given;
    for (int f = 0; f < 12; ++f) {
        // Compares the inventory before and after each frame to recover the order in which the
        // kinds leave it.
        const bool hadWater = actor.inventory->ContainsPickable(water);
        const bool hadGrain = actor.inventory->ContainsPickable(grain);
        engine.Frame(kStep);
        if (hadWater && !actor.inventory->ContainsPickable(water)) given.push_back("Water");
        if (hadGrain && !actor.inventory->ContainsPickable(grain)) given.push_back("Grain");
    }
    // Grain lies on top yet has to wait. The water completes the batch, which sets the need for
    // grain back to 2; only then is the carried grain taken, leaving 1.
    EXPECT_EQ(given, (std::vector<std::string>{"Water", "Grain"})) << "grain only once the batch is made";
    EXPECT_EQ(bakery->SpawnedPickables().Count(), 3);
    EXPECT_EQ(bakery->RemainingNeed(grain), 1);
}

TEST_F(MultipleConditionTest, TheBatchIsMadeWhileTheLastInputIsStillInTheAir) {
    PickableTransformerMultipleCondition* bakery = Bakery();
    HandOver(*bakery, grain);
    HandOver(*bakery, grain);
    const size_t waterIdle = water->Pool()->IdleCount();
    Pickable* last = HandOver(*bakery, water);
    ASSERT_EQ(bakery->SpawnedPickables().Count(), 3);
    EXPECT_TRUE(last->gameObject()->ActiveSelf());
    // No frame has run since the hand-over, so the water is still where the actor gave it. The
    // loaves exist already, which shows that the batch waits for the delivery and not for the
    // landing.
    ExpectVecNear(last->transform()->Position(), kActorAt);
    for (int i = 0; i < 3; ++i)
        ExpectVecNear(bakery->SpawnedPickables().At(i)->transform()->Position(),
                      kBuildingAt);  // each starts at the building

    Run(0.25f, kStep);  // the jump ends at the building, then the shrink
    EXPECT_TRUE(last->gameObject()->ActiveSelf());
    ExpectVecNear(last->transform()->Position(), kBuildingAt, 1e-3f);
    // The second quarter of a second covers the shrink, after which the input turns inactive and
    // is back in its pool.
    Run(0.25f, kStep);
    EXPECT_FALSE(last->gameObject()->ActiveSelf());
    EXPECT_EQ(water->Pool()->IdleCount(), waterIdle + 1);
    for (int i = 0; i < 3; ++i) {
        const Transform* t = bakery->SpawnedPickables().At(i)->transform();
        // The loaves jumped during the same half second and now lie in their slots, each with a
        // half turn relative to the output point.
        ExpectVecNear(t->Position(), Slot(outputPoint, i, kTwoByTwoPile), 1e-3f);
        ExpectVecNear(t->LocalEulerAngles(), Vec3(0.f, 180.f, 0.f), 1e-2f);
    }
}

TEST_F(MultipleConditionTest, BatchesPileUpPastTheLayoutsCapacityOnAScaledZone) {
    const RowColumnHeight single{1, 1, 1, 0.3f, 0.f};
    // Unlike the spawner's pile, this one follows the scale of its point: a layer step of 0.3
    // times a y scale of 2 gives 0.6 per item.
    outputPoint->SetLocalScale(Vec3(1.f, 2.f, 1.f));
    PickableTransformerMultipleCondition* bakery = Bakery(single);
    // Two batches make six loaves on a layout with room for one. The pile keeps growing upwards,
    // so the sixth loaf, index 5, lies at 5 x 0.6 = 3.0.
    for (int batch = 0; batch < 2; ++batch) {
        HandOver(*bakery, grain);
        HandOver(*bakery, grain);
        HandOver(*bakery, water);
    }
    Run(0.5f, kStep);
    ASSERT_EQ(bakery->SpawnedPickables().Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(bakery->SpawnedPickables().At(i)->transform()->Position().y, 0.6f * static_cast<float>(i),
                    1e-3f);
    // Read the top of the pile first: GetProduct takes it off, and argument order is the compiler's choice.
    Pickable* top = bakery->SpawnedPickables().At(5);
    EXPECT_EQ(bakery->GetProduct(), top);
}

TEST_F(MultipleConditionTest, AMonitorWhoseRowsDoNotMatchWarnsOnceAndNeverShowsACount) {
    struct Case {
        const char* name;
        int rows;
    };
    // The ruleset has two inputs, so any other number of rows is a mismatch, whether too few or
    // too many.
    for (const Case c : {Case{"too few rows", 1}, Case{"too many rows", 3}, Case{"no rows", 0}}) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count of one warning is not mixed with those of
        // earlier rounds.
        LogCapture log;
        PickableTransformerMultipleCondition* bakery = Bakery();
        MultipleConditionMonitor* monitor = Monitor(bakery, c.rows);
        ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
        const LogEntry& warning = log.Entries().front();
        EXPECT_EQ(warning.message, MultipleConditionMonitor::kNotEnoughTextFields);
        EXPECT_EQ(warning.message,
                  "Not enough text fields to monitor! Add new text fields so monitor can show them");
        EXPECT_EQ(warning.context, "Monitor");
        EXPECT_FALSE(monitor->ShowsCounts());
        // Each row started with the text "7", so empty strings prove that the monitor cleared them
        // rather than left them alone.
        const std::vector<std::string> blank(static_cast<size_t>(c.rows), "");
        EXPECT_EQ(Texts(), blank);
        EXPECT_EQ(output->Text()->Text(), "");

        // Hands over grain, grain, water, grain: one full batch and the first input of the next.
        // The grain after the toggling fills that need but still lacks water, so the pile stays at
        // three loaves.
        for (int i = 0; i < 4; ++i) HandOver(*bakery, i % 3 == 2 ? water : grain);
        // Switching the monitor off and on makes it check its rows again, yet the warning must not
        // be repeated.
        monitor->SetEnabled(false);
        monitor->SetEnabled(true);
        HandOver(*bakery, grain);
        EXPECT_EQ(bakery->SpawnedPickables().Count(), 3) << "the building works on";
        EXPECT_EQ(Texts(), blank);
        EXPECT_EQ(output->Text()->Text(), "");
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        Object::Destroy(bakery->gameObject());
        // Lets the destruction take effect before the next building is made.
        Frames(1);
    }
}

TEST_F(MultipleConditionTest, AMonitorEnabledAgainShowsWhatIsStillNeededAndOutlivesItsBuilding) {
    PickableTransformerMultipleCondition* bakery = Bakery();
    MultipleConditionMonitor* monitor = Monitor(bakery, 2);
    monitor->SetEnabled(false);
    HandOver(*bakery, grain);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"2", "1"})) << "off: not following";
    // Enabling reads the current needs afresh, so the grain delivered in the meantime shows up as
    // 2 - 1 = 1 although its event was missed.
    monitor->SetEnabled(true);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1", "1"}));

    // A monitor beside the building (not under it) that the building's destruction leaves behind.
    GameObject* beside = GameObject::CreateInactive("Beside");
    auto* other = beside->AddComponent<MultipleConditionMonitor>();
    // This monitor has no building above it to find, so the link is set explicitly, again before
    // activation.
    other->SetTransformer(bakery);
    other->SetInputs({Ref<ConditionMonitorEntity>(Row(beside->transform(), "A")),
                      Ref<ConditionMonitorEntity>(Row(beside->transform(), "B"))});
    beside->SetActive(true);
    EXPECT_TRUE(other->ShowsCounts());
    Object::Destroy(bakery->gameObject());
    Frames(1);
    // Disabling and enabling are the moments when the monitor deals with its building, so both
    // have to cope with one that is already destroyed.
    other->SetEnabled(false);
    other->SetEnabled(true);
    EXPECT_EQ(other->Transformer(), nullptr);
}

TEST_F(MultipleConditionTest, DestroyedWhileItemsJumpEveryItemEndsInItsPoolOnce) {
    LogCapture log;
    PickableTransformerMultipleCondition* bakery = Bakery();
    HandOver(*bakery, grain);
    HandOver(*bakery, grain);
    HandOver(*bakery, water);
    // A single frame leaves the three loaves in the middle of their jump. The grain handed over
    // next belongs to the following batch and is in the air as well.
    Frames(1, kStep);
    Pickable* flying = HandOver(*bakery, grain);
    const size_t loafIdle = loaf->Pool()->IdleCount();

    Object::Destroy(bakery->gameObject());
    Frames(1, kStep);
    // The loaves belong to the building's pile and go back at its destruction without finishing
    // their jump, whereas the grain finishes its own.
    EXPECT_EQ(loaf->Pool()->IdleCount(), loafIdle + 3) << "the batch on its way to the pile";
    EXPECT_TRUE(flying->gameObject()->ActiveSelf()) << "an input in the air lands and vanishes anyway";
    Run(1.f, kStep);
    EXPECT_FALSE(flying->gameObject()->ActiveSelf());
    // Two grains from the finished batch and the one that was flying: each is back exactly once.
    EXPECT_EQ(grain->Pool()->IdleCount(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "nothing returned twice";
}

TEST_F(MultipleConditionTest, WithoutAFeedingZoneOrWithAStrayKindNothingIsLostSilently) {
    LogCapture log;
    // The final false leaves the building without an output point.
    PickableTransformerMultipleCondition* bakery =
        Batcher(BatchOf({{grain, 2}, {water, 1}}, {loaf, 3}, kTwoByTwoPile), false);
    // With no place for a batch the building asks for nothing, so a collecting zone has no kind to
    // take. Asking twice still gives one error.
    EXPECT_EQ(bakery->GetRequiredPickableDefinition(wanted), 0) << "a batch would have nowhere to go";
    EXPECT_EQ(bakery->GetRequiredPickableDefinition(wanted), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(
        "PickableTransformerMultipleCondition has no output stockpile point (no feeding zone)."));

    bakery->SetStockpilePoint(outputPoint);
    log.Clear();
    Pickable* stray = HandOver(*bakery, loaf);
    EXPECT_TRUE(log.Contains("PickableTransformerMultipleCondition was handed a kind it does not take."));
    // A loaf is not an input, so the need for grain stays at 2. The item has already been handed
    // over, though, and the building must still see it back to its pool.
    EXPECT_EQ(bakery->RemainingNeed(grain), 2);
    Run(0.5f, kStep);
    EXPECT_FALSE(stray->gameObject()->ActiveSelf()) << "back in its pool";
}

}  // namespace
}  // namespace qv::test
