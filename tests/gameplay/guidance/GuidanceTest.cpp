// The guidance's steps: each ends only on what it asks for, in order; the marker, the pointer and the
// hint follow the step shown; steps without a target are passed over; the saved progress decides where
// it starts, and past the last step nothing shows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/UIText.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/SavedUnlock.h"
#include "gameplay/economy/Unlocker.h"
#include "gameplay/guidance/Guidance.h"
#include "gameplay/inventory/InventoryManager.h"

namespace qv {
namespace {

// Builds a small world of three targets, a player with an inventory, and the marker, pointer and
// hint that the guidance moves and fills. Tests drive it through the inventory's event and the
// money variable, the two things it listens to besides its progress.
class GuidanceTest : public ::testing::Test {
  protected:
    GuidanceTest() {
        // Created inactive so that the inventory has both stacking points before it is activated.
        player = GameObject::CreateInactive("Player");
        inventory = player->AddComponent<InventoryManager>();
        inventory->Visible().SetStackingPoint(player->transform());
        inventory->Invisible().SetStackingPoint(player->transform());
        player->SetActive(true);
        field = Place("Field", Vec3(0.f, 0.f, -12.f));
        market = Place("Market", Vec3(-13.f, 0.f, 0.f));
        tag = Place("Price Tag", Vec3(-10.f, 0.f, -8.f));
        marker = GameObject::Create("Marker")->transform();
        pointer = GameObject::Create("Pointer")->transform();
        hint = GameObject::Create("Hint")->AddComponent<UIText>();
    }
    static GameObject* Place(const char* name, Vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        return o;
    }
    // The saved step is set and the guidance configured while its object is still inactive;
    // activation then starts it from that step. The offsets are added to the targets: the field at
    // z = -12 with an offset of 4 puts the marker at z = -8.
    Guidance* Make(int saved = 0) {
        progress->SetRuntimeValue(saved);
        GameObject* o = GameObject::CreateInactive("Guidance");
        auto* g = o->AddComponent<Guidance>();
        g->Configure(progress, inventory, money,
                     {{field, Vec3(0, 0, 4), "Pick up wheat at the field", GuidanceTrigger::PickUp},
                      {market, Vec3(2.6f, 0, 0), "Sell it at the market stall", GuidanceTrigger::Sale},
                      {tag, Vec3(0.f), "Buy a new field at its price tag", GuidanceTrigger::Payment}},
                     marker, pointer, hint);
        o->SetActive(true);
        return g;
    }
    // Raises the event with no item behind it: the step ends on the event, not on what is carried.
    void PickUp() { inventory->Visible().PickableAdded.Raise(nullptr); }
    // A negative amount is a payment; the guidance tells a sale from a payment by the direction in
    // which the money changes.
    void Earn(int amount) { money->SetRuntimeValue(money->RuntimeValue() + amount); }
    // The pointer is left out because it also hides near the target while a step is still showing.
    bool Shows() const { return marker->gameObject()->ActiveSelf() && hint->gameObject()->ActiveSelf(); }

    // Declared before the variables, as members are built in this order and the assets below are
    // created with the engine in place.
    Engine engine;
    IntVariable* progress = Assets::Create<IntVariable>();
    IntVariable* money = Assets::Create<IntVariable>();
    GameObject* player = nullptr;
    InventoryManager* inventory = nullptr;
    GameObject *field = nullptr, *market = nullptr, *tag = nullptr;
    Transform* marker = nullptr;
    Transform* pointer = nullptr;
    UIText* hint = nullptr;
};

TEST_F(GuidanceTest, EachStepEndsOnlyOnWhatItAsksForAndThenNothingShows) {
    Guidance* guidance = Make();
    struct Event {
        const char* what;
        int step;  // shown afterwards
    };
    const Event events[] = {
        {"earn", 0},    {"pay", 0},  // a sale or a payment before any pick-up ends nothing
        {"pick up", 1}, {"pick up", 1}, {"pay", 1},     {"earn", 2}, {"earn", 2},
        {"pick up", 2}, {"pay", 3},     {"pick up", 3}, {"earn", 3},
    };
    // This is itself a rise in money during the first step, and it must not count as a sale that
    // ends anything.
    money->SetRuntimeValue(50);
    for (const Event& e : events) {
        SCOPED_TRACE(e.what);
        // Compared as string views, since comparing the plain pointers would compare addresses.
        if (std::string_view(e.what) == "pick up") PickUp();
        if (std::string_view(e.what) == "earn") Earn(5);
        if (std::string_view(e.what) == "pay") Earn(-5);
        EXPECT_EQ(guidance->CurrentStep(), e.step);
        EXPECT_EQ(progress->RuntimeValue(), e.step) << "saved as it goes";
        EXPECT_EQ(Shows(), e.step < 3);
    }
    EXPECT_TRUE(guidance->Done());
    EXPECT_FALSE(pointer->gameObject()->ActiveSelf());
}

TEST_F(GuidanceTest, TheMarkerBobsOverTheTargetTheHintSaysWhatToDoThePointerTurnsTowardsIt) {
    Guidance* guidance = Make();
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(hint->Text(), "Pick up wheat at the field");
    const Vec3 over = marker->Position() - Vec3(0.f, 0.f, -8.f);
    EXPECT_NEAR(over.x, 0.f, 1e-4f);
    EXPECT_NEAR(over.z, 0.f, 1e-4f);
    EXPECT_NEAR(over.y, 3.f, 0.31f) << "three units up, bobbing";
    // The player at the origin, the field 8 units south: the pointer lies south of the player, facing south.
    EXPECT_TRUE(pointer->gameObject()->ActiveSelf());
    // The pointer keeps 1.3 units from the player in the direction of the target.
    EXPECT_NEAR(pointer->Position().z, -1.3f, 1e-3f);
    EXPECT_LT(pointer->Forward().z, -0.999f);
    // Near the target the pointer goes.
    player->transform()->SetPosition(Vec3(0.f, 0.f, -6.f));
    engine.Frame(1.f / 60.f);
    EXPECT_FALSE(pointer->gameObject()->ActiveSelf());
    PickUp();
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(hint->Text(), "Sell it at the market stall");
    EXPECT_NEAR(marker->Position().x, -10.4f, 1e-4f);
    // The player is still at z = -6, about 12 units from the stall, so the pointer comes back
    // after hiding 2 units from the field.
    EXPECT_TRUE(pointer->gameObject()->ActiveSelf());
    EXPECT_LT(pointer->Forward().x, -0.5f) << "westwards";
    EXPECT_EQ(guidance->TargetPosition(), Vec3(-10.4f, 0.f, 0.f));
}

TEST_F(GuidanceTest, TheSavedProgressDecidesWhereItStartsAndStepsWithoutTargetsArePassedOver) {
    // A saved 7 is held to 3, the finished state, and -2 to 0. With the market inactive a saved 1
    // moves on to step 2.
    const struct {
        int saved;
        bool marketGone;
        int shown;
    } cases[] = {{1, false, 1}, {1, true, 2}, {2, false, 2}, {3, false, 3}, {7, false, 3}, {-2, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved << (c.marketGone ? ", market gone" : ""));
        // Set before Make, because the starting step is chosen when the guidance is activated.
        market->SetActive(!c.marketGone);
        Guidance* g = Make(c.saved);
        EXPECT_EQ(g->CurrentStep(), c.shown);
        EXPECT_EQ(Shows(), c.shown < 3);
        Object::Destroy(g->gameObject());
    }
}

TEST_F(GuidanceTest, ARestoreOfTheSaveAfterItStartedMovesItOn) {
    Guidance* guidance = Make();
    ASSERT_TRUE(Shows());
    progress->SetRuntimeValue(3);  // the save, restored late
    // Checked without a frame in between: the guidance follows the change of the variable at once.
    EXPECT_TRUE(guidance->Done());
    EXPECT_FALSE(Shows());
}

// A purchase goal says its price and ends once its tag was bought often enough, as the saved count
// tells (also a count restored from the save); while its tag is not out yet nothing shows and the goal
// waits. A visit ends when the player comes near.
TEST_F(GuidanceTest, APurchaseShowsItsPriceAndEndsWhenBoughtAVisitWhenThePlayerComesNear) {
    IntVariable* times = Assets::Create<IntVariable>();
    GameObject* shop = GameObject::CreateInactive("Shop");
    shop->transform()->SetPosition(Vec3(5.f, 0.f, 0.f));
    auto* unlocker = shop->AddComponent<Unlocker>();
    unlocker->SetWorkMultipleTimes(true);
    unlocker->SetRequiredResource(100);
    auto* record = shop->AddComponent<SavedUnlock>();
    record->SetTimesUnlocked(times);
    record->SetUnlocker(unlocker);
    GameObject* gate = Place("Gate", Vec3(0.f, 0.f, 20.f));
    progress->SetRuntimeValue(0);
    GameObject* o = GameObject::CreateInactive("Guidance");
    auto* g = o->AddComponent<Guidance>();
    g->Configure(progress, inventory, money,
                 {{shop, Vec3(0.f), "Buy more", GuidanceTrigger::Bought, 2},
                  {gate, Vec3(0.f), "Visit the gate", GuidanceTrigger::Visited, 1, 3.f}},
                 marker, pointer, hint);
    o->SetActive(true);
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(g->CurrentStep(), 0);
    EXPECT_FALSE(Shows()) << "the tag is not out yet";

    shop->SetActive(true);
    engine.Frame(1.f / 60.f);
    ASSERT_TRUE(Shows());
    EXPECT_EQ(hint->Text(), "Buy more: 100");
    EXPECT_EQ(g->CurrentPrice(), 100);
    times->SetRuntimeValue(1);
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(g->CurrentStep(), 0) << "two purchases asked";
    times->SetRuntimeValue(2);
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(g->CurrentStep(), 1);
    EXPECT_EQ(hint->Text(), "Visit the gate");
    EXPECT_EQ(g->CurrentPrice(), -1);

    for (const auto& [z, done] : {std::pair{15.f, false}, {16.5f, false}, {17.5f, true}}) {
        player->transform()->SetPosition(Vec3(0.f, 0.f, z));
        engine.Frame(1.f / 60.f);
        EXPECT_EQ(g->Done(), done) << "the player at z " << z;
    }
    EXPECT_FALSE(Shows());
}

// The edge arrow lies inside the screen on the ground while the goal is off screen, turned towards it,
// and goes when the goal comes into view.
TEST_F(GuidanceTest, AnArrowAtTheScreensEdgePointsToAGoalOffScreen) {
    Screen::SetSize(1280, 720);
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition(Vec3(0.f, 10.f, -10.f));
    eye->transform()->SetEulerAngles(Vec3(45.f, 0.f, 0.f));
    auto* camera = eye->AddComponent<Camera>();
    camera->SetFieldOfView(40.f);
    Transform* arrow = GameObject::Create("Edge Arrow")->transform();
    field->transform()->SetPosition(Vec3(0.f, 0.f, -40.f));  // far behind the camera
    Guidance* guidance = Make();
    guidance->SetEdgeArrow(arrow);
    engine.Frame(1.f / 60.f);
    ASSERT_TRUE(guidance->EdgeArrowShown());
    const Vec3 seen = camera->WorldToScreenPoint(arrow->Position());
    EXPECT_GT(seen.z, 0.f);
    EXPECT_NEAR(seen.y, 0.09f * 720.f, 2.f) << "on the bottom edge, inset";
    EXPECT_NEAR(seen.x, 640.f, 2.f);
    EXPECT_NEAR(arrow->Position().y, 0.3f, 1e-3f) << "on the ground";
    EXPECT_LT(arrow->Forward().z, -0.99f) << "pointing at the goal";

    field->transform()->SetPosition(Vec3(-60.f, 0.f, 0.f));  // off to the left
    engine.Frame(1.f / 60.f);
    ASSERT_TRUE(guidance->EdgeArrowShown());
    EXPECT_NEAR(camera->WorldToScreenPoint(arrow->Position()).x, 0.09f * 720.f, 2.f) << "on the left edge";
    EXPECT_LT(arrow->Forward().x, -0.9f);

    field->transform()->SetPosition(Vec3(0.f, 0.f, -4.f));  // in view
    engine.Frame(1.f / 60.f);
    EXPECT_FALSE(guidance->EdgeArrowShown());
}

}  // namespace
}  // namespace qv
