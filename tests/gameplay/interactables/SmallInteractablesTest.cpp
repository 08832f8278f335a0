// The tool stand, the pop-up sign, the spinning prop and the lid: what the player sees happen, and that
// only the player sets the sign and the lid off.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LookAtConstraint.h"
#include "engine/ui/WorldText.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/UniqueIntListVariable.h"
#include "gameplay/economy/FloatingTextResourceAnimator.h"
#include "gameplay/gathering/GatheringToolDefinition.h"
#include "gameplay/interactables/GatheringToolSeller.h"
#include "gameplay/interactables/InteractablePopup.h"
#include "gameplay/interactables/InteractableTweener.h"
#include "gameplay/interactables/LidOpener.h"
#include "gameplay/inventory/InventoryManager.h"
#include "tests/support/VecAssert.h"

namespace qv::test {

// Counts the calls of a designer-bound event.
class BuyCounter : public Component {
  public:
    // The listener is bound by this text and the method name given to Reflect, so renaming either
    // also means changing the Add call in the tool stand test.
    const char* TypeName() const override { return "BuyCounter"; }
    static void Reflect(TypeBuilder<BuyCounter>& b) { b.Method<&BuyCounter::Count>("Count"); }
    void Count() { ++count; }
    int count = 0;
};

// This executable's test type, with the game's.
void RegisterInteractablesTestTypes() {
    // Registers the game's own components as well, since the tests add those next to the counter.
    RegisterGameplayTypes();
    RegisterComponent<BuyCounter>();
}

}  // namespace qv::test

namespace qv::test {
namespace {

// Sixty frames a second, so Run(0.25f) is 15 frames.
constexpr float kDt = 1.f / 60.f;

// Holds the engine, a main camera and the tool stand's data for the tests. Player and Worker build
// the two kinds of visitor, whose colliders the tests pass straight to the trigger methods, so no
// body has to be moved into a trigger.
class SmallInteractables : public ::testing::Test {
  protected:
    SmallInteractables() {
        // The root must be set before the two loads below, whose paths are relative to it.
        Content::SetRoot(QV_ECONOMY_TEST_CONTENT);
        money = Assets::Load<IntVariable>("assets/Money");
        textAnimator = Assets::Load<FloatingTextResourceAnimator>("assets/TextAnimator");
        GameObject* camera = GameObject::Create("Main Camera");
        camera->transform()->SetPosition(Vec3(0.f, 10.f, -10.f));
        camera->AddComponent<Camera>();
        // 3 is the number that stands for this axe in the list of owned tools.
        axe.SetDatabaseIndex(3);
        owned.SetName("OwnedTools");
    }
    ~SmallInteractables() override { Content::SetRoot(""); }

    void Run(float seconds) {
        // The small margin keeps rounding in the summed t from adding a frame: 30 steps of 1/60
        // may come out just under 0.5.
        for (float t = 0.f; t < seconds - 1e-4f; t += kDt) engine.Frame(kDt);
    }

    // The player: a body with the player's mover. A worker: a body with an inventory and no mover.
    static Collider& Player() {
        GameObject* p = GameObject::Create("Player");
        // Must exist before the mover is added, and it stops capturing when this function returns.
        LogCapture quiet;  // a mover without its parts logs what it misses
        p->AddComponent<QuorviaMover>();
        return *p->AddComponent<CapsuleCollider>();
    }
    static Collider& Worker() {
        GameObject* w = GameObject::Create("Worker");
        // With an inventory and a capsule like any actor, the worker differs from the player where
        // it matters here: it has no mover.
        w->AddComponent<InventoryManager>();
        return *w->AddComponent<CapsuleCollider>();
    }

    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the other members.
    Engine engine;
    IntVariable* money = nullptr;
    FloatingTextResourceAnimator* textAnimator = nullptr;
    GatheringToolDefinition axe;
    UniqueIntListVariable owned;
};

TEST_F(SmallInteractables, TheToolStandChargesOnceAndTellsWhenTheToolIsOwned) {
    const struct {
        const char* name;
        int money, price;
        IntList ownedAtStart;
        int buys;
        int moneyAfter;
        bool ownedAfter;
        // An owned tool reports once on the first frame and again on each press: 1 + 2 = 3 in the
        // first case. In the last case the purchase and the two presses after it also make 3.
        int completed;  // _buyCompleted, the first frame included
        int numbers;    // prices shown rising
    } cases[] = {
        {"owned in an earlier run: shown bought, never charged", 100, 30, {3}, 2, 100, true, 3, 0},
        {"exactly the price leaves 0", 30, 30, {}, 1, 0, true, 1, 1},
        {"one short: nothing happens", 29, 30, {}, 1, 29, false, 0, 0},
        {"bought once, then the button does nothing but tell", 100, 30, {1}, 3, 70, true, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        money->SetRuntimeValue(c.money);
        // Each case gets its own copy of the list, so a purchase adds to that copy and leaves the
        // table alone.
        owned.SetRuntimeValue(std::make_shared<IntList>(c.ownedAtStart));
        // Stays inactive until the seller is configured and the counter is bound, otherwise the
        // report on the first frame could be missed.
        GameObject* stand = GameObject::CreateInactive("Axe Stand");
        auto* seller = stand->AddComponent<GatheringToolSeller>();
        seller->Configure(money, textAnimator, &owned, &axe, c.price);
        auto* counter = stand->AddComponent<BuyCounter>();
        ASSERT_TRUE(seller->BuyCompleted().Add(counter, "BuyCounter", "Count"));
        stand->SetActive(true);
        engine.Frame(kDt);  // the first frame
        int numbers = 0;
        for (int i = 0; i < c.buys; ++i) {
            seller->Buy();
            if (GameObject* n = GameObject::Find("Floating Number")) {
                EXPECT_EQ(n->GetComponent<WorldText>()->Text(), "30");
                ++numbers;
                // The number must be gone before the next press, or Find would count the same one
                // twice.
                Run(1.1f);  // risen and back in its pool
            }
        }
        EXPECT_EQ(money->RuntimeValue(), c.moneyAfter);
        EXPECT_EQ(owned.Contains(3), c.ownedAfter);
        EXPECT_EQ(counter->count, c.completed);
        EXPECT_EQ(numbers, c.numbers);
        // The counter is a component of the stand, so its count is read before this.
        Object::Destroy(stand);
        engine.Frame(kDt);
    }
}

TEST_F(SmallInteractables, BuyingBeforeTheSaveIsRestoredChargesNothing) {
    money->SetRuntimeValue(100);
    // A null list stands for a save that has not been restored, unlike an empty list, which means
    // no tool is owned yet.
    owned.SetRuntimeValue(nullptr);
    GameObject* stand = GameObject::Create("Axe Stand");
    auto* seller = stand->AddComponent<GatheringToolSeller>();
    seller->Configure(money, nullptr, &owned, &axe, 30);
    LogCapture log;
    seller->Buy();
    EXPECT_EQ(money->RuntimeValue(), 100);
    // The capture starts after Configure, so the one error comes from the press itself.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// A sign: an inactive, tiny world canvas that turns toward the camera while shown.
struct Sign {
    InteractablePopup* popup;
    // The transform is enough for the tests: it gives the scale, the direction and, through its
    // object, whether the sign is shown.
    Transform* canvas;
    LookAtConstraint* look;
};
Sign MakeSign() {
    // The root stays inactive until the popup has its canvas and constraint, because the popup
    // gives the constraint its camera source by the time activation is done.
    GameObject* root = GameObject::CreateInactive("Stand");
    GameObject* canvasObject = GameObject::Create("Sign");
    canvasObject->transform()->SetParent(root->transform(), false);
    // A hundredth of full size, so a scale of 1 later proves that the sign has grown.
    canvasObject->transform()->SetLocalScale(Vec3(0.01f));
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    auto* look = canvasObject->AddComponent<LookAtConstraint>();
    // The constraint and the canvas both start switched off, so the test can see the player's
    // entry turn them on.
    look->SetEnabled(false);
    canvasObject->SetActive(false);
    auto* popup = root->AddComponent<InteractablePopup>();
    popup->Configure(canvas, look);
    root->SetActive(true);
    return {popup, canvasObject->transform(), look};
}

TEST_F(SmallInteractables, TheSignPopsUpForThePlayerAndGoesAwayAfterTheyLeave) {
    Sign sign = MakeSign();
    ASSERT_EQ(sign.look->SourceCount(), 1) << "it follows the main camera";
    Collider& worker = Worker();
    sign.popup->OnTriggerEnter(worker);
    // Longer than the sign needs to grow, so a late reaction to the worker would show too.
    Run(0.6f);
    EXPECT_FALSE(sign.canvas->gameObject()->ActiveSelf()) << "a worker walking through does nothing";

    Collider& player = Player();
    sign.popup->OnTriggerEnter(player);
    EXPECT_TRUE(sign.canvas->gameObject()->ActiveSelf());
    EXPECT_TRUE(sign.look->Enabled());
    Run(0.5f);
    ExpectVecNear(sign.canvas->LocalScale(), Vec3(1.f));
    const Vec3 toCamera = glm::normalize(Camera::Main()->transform()->Position() - sign.canvas->Position());
    // A dot product of 0.99 allows about 8 degrees between the sign's forward direction and the
    // camera.
    EXPECT_GT(glm::dot(sign.canvas->Forward(), toCamera), 0.99f) << "turned toward the camera";

    sign.popup->OnTriggerExit(worker);
    Run(0.3f);
    EXPECT_TRUE(sign.canvas->gameObject()->ActiveSelf()) << "the worker leaving changes nothing";
    sign.popup->OnTriggerExit(player);
    // Turning stops at once on exit, while the canvas stays active until the shrink has ended.
    EXPECT_FALSE(sign.look->Enabled());
    Run(0.15f);
    EXPECT_TRUE(sign.canvas->gameObject()->ActiveSelf()) << "still shrinking";
    Run(0.1f);
    EXPECT_FALSE(sign.canvas->gameObject()->ActiveSelf()) << "gone 0.2 s after the player left";

    // Back before the shrink has ended: the sign stays up.
    sign.popup->OnTriggerEnter(player);
    Run(0.6f);
    sign.popup->OnTriggerExit(player);
    // Half of the 0.2 s shrink. If its end still hid the canvas after the player is back, that
    // would happen 0.1 s later, well within the 0.6 s run that follows.
    Run(0.1f);
    sign.popup->OnTriggerEnter(player);
    Run(0.6f);
    EXPECT_TRUE(sign.canvas->gameObject()->ActiveSelf());
    ExpectVecNear(sign.canvas->LocalScale(), Vec3(1.f));
}

TEST_F(SmallInteractables, ThePropTurnsAndBobsEndlesslyAndResumesWhereItStopped) {
    GameObject* prop = GameObject::Create("Prop");
    prop->transform()->SetPosition(Vec3(2.f, 1.f, 0.f));
    auto* tweener = prop->AddComponent<InteractableTweener>();
    const Vec3 forward0 = prop->transform()->Forward();
    auto turned = [&] {  // degrees turned about y from the start, 0 to 360
        const Vec3 f = prop->transform()->Forward();
        float a = std::atan2(f.x, f.z) - std::atan2(forward0.x, forward0.z);
        a = a * 180.f / 3.14159265f;
        // A tiny negative angle from rounding stays near 0 instead of turning into almost 360.
        return a < -1e-3f ? a + 360.f : a;
    };
    Run(0.5f);
    EXPECT_NEAR(turned(), 90.f, 1.f) << "a relative 360 is a whole turn every 2 s, not no motion";
    EXPECT_GT(prop->transform()->Position().y, 1.2f);
    Run(1.f);
    EXPECT_NEAR(turned(), 270.f, 1.f);
    Run(3.5f);
    // 5 s have passed by now, which is 900 degrees or two and a half turns, so 180 remain.
    EXPECT_NEAR(turned(), 180.f, 1.f) << "it goes on after the first loops";
    const float y = prop->transform()->Position().y;
    // The prop starts at height 1 and bobs up by at most 1, so these bounds hold wherever in the
    // cycle it is.
    EXPECT_GE(y, 1.f - 1e-3f);
    EXPECT_LE(y, 2.f + 1e-3f);

    // Kept from before the component is disabled, to compare with the handle after it is enabled
    // again.
    const TweenHandle rotate = tweener->RotateTween();
    tweener->SetEnabled(false);
    const Vec3 heldAt = prop->transform()->Position();
    const float heldTurn = turned();
    Run(1.f);
    ExpectVecNear(prop->transform()->Position(), heldAt);
    EXPECT_NEAR(turned(), heldTurn, 1e-3f);
    tweener->SetEnabled(true);
    EXPECT_EQ(tweener->RotateTween(), rotate) << "the same tweens resume";
    // PauseAll is used for its count, one turning and one bobbing tween; a second pair would make
    // it 4. It really pauses them, so PlayAll has to follow.
    EXPECT_EQ(Tween::PauseAll(prop->transform()), 2) << "no second pair";
    Tween::PlayAll(prop->transform());
    Run(0.25f);
    // A quarter second at 180 degrees per second is 45 degrees. The second spent disabled must not
    // count, or the prop would be half a turn further.
    EXPECT_NEAR(turned(), std::fmod(heldTurn + 45.f, 360.f), 1.f) << "on from where it stopped";
}

TEST_F(SmallInteractables, TheLidOpensForThePlayerAndClosesWhenTheyLeave) {
    GameObject* chest = GameObject::Create("Chest");
    GameObject* lid = GameObject::Create("Lid");
    lid->transform()->SetParent(chest->transform(), false);
    auto* opener = chest->AddComponent<LidOpener>();
    opener->SetLidTransform(lid->transform());
    // The angle in degrees between the lid's local rotation and the given one. It gives no
    // direction, so opening is checked against the full 90 degree pose and not just by how far the
    // lid has turned.
    auto angleTo = [&](const Vec3& euler) {
        return glm::degrees(
            glm::angle(glm::inverse(lid->transform()->LocalRotation()) * math::FromEuler(euler)));
    };
    Collider& worker = Worker();
    opener->OnTriggerEnter(worker);
    Run(0.6f);
    EXPECT_NEAR(angleTo(Vec3(0.f)), 0.f, 0.01f) << "not for a worker";
    Collider& player = Player();
    opener->OnTriggerEnter(player);
    // Partway through the opening: the lid must already be moving here, and be fully open after
    // 0.55 s in all.
    Run(0.25f);
    EXPECT_GT(angleTo(Vec3(0.f)), 10.f);
    Run(0.3f);
    EXPECT_NEAR(angleTo(Vec3(90.f, 0.f, 0.f)), 0.f, 0.01f);
    opener->OnTriggerExit(player);
    Run(0.55f);
    EXPECT_NEAR(angleTo(Vec3(0.f)), 0.f, 0.01f);
}

}  // namespace
}  // namespace qv::test
