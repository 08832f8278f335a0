/*
 * Binds methods by name to an event, from a scene file and from code, and raises the event to see
 * what reaches the target Probe. In the first test the scene load resolves the names and Invoke
 * only calls; in the second BoundEvent::Add does the checking and answers true or false. The
 * Probe's counters and pointers record which calls arrived.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/Fixtures.h"
#include "tests/support/TempContent.h"

namespace qv::test {
namespace {

TEST(BoundEvent, BindingsFromContentInvokeRegisteredMethodsInOrder) {
    TempContent content;
    content.Write("data/Money.asset.json", R"({ "type": "Gauge", "_guid": "m" })");
    // The argument is read by the method's parameter type: 5 as a number, "button" as an object
    // id, "data/Money" as an asset path. The button names shop before shop appears in the file, so
    // a target may stand later than its binding.
    content.Write("scenes/E.scene.json", R"({ "objects": [
        { "id": "button", "name": "Button", "components": [ { "type": "Probe", "_onDone": [
            { "target": "shop", "component": "Probe", "method": "Poke" },
            { "target": "shop", "component": "Probe", "method": "AddAmount", "argument": 5 },
            { "target": "shopProbe", "method": "SetLabel", "argument": "opened" },
            { "target": "shop", "component": "Probe", "method": "Aim", "argument": "button" },
            { "target": "shop", "component": "Probe", "method": "UseGauge", "argument": "data/Money" },
            { "target": "shop", "component": "Probe", "method": "AddAmount", "argument": 2 } ] } ] },
        { "id": "shop", "name": "Shop", "components": [ { "type": "Probe", "id": "shopProbe" } ] } ] })");
    Engine engine;
    Content::InstallPreparer();
    engine.Scenes().SetBuildList({{"E", "scenes/E.scene.json", {}}});
    LogCapture log;
    engine.Scenes().LoadScene(0);
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;

    GameObject* button = GameObject::Find("Button");
    auto* shop = GameObject::Find("Shop")->GetComponent<Probe>();
    const BoundEvent& event = button->GetComponent<Probe>()->_onDone;
    EXPECT_EQ(event.Count(), 6u);
    EXPECT_EQ(shop->pokes, 0);  // resolved at load, called only when raised
    event.Invoke();
    EXPECT_EQ(shop->pokes, 1);
    // 5 + 2: both AddAmount bindings run.
    EXPECT_EQ(shop->amount, 7);
    EXPECT_EQ(shop->label, "opened");
    EXPECT_EQ(shop->aimed, button);
    EXPECT_EQ(shop->gauge, Assets::Load<Gauge>("data/Money"));

    // event lives in the button's Probe, so destroying the shop leaves the reference valid.
    Object::Destroy(shop->gameObject());
    engine.Frame(0.02f);
    event.Invoke();  // the destroyed target is skipped
}

TEST(BoundEvent, CodeBindingsCheckTheMethodAndArgument) {
    Engine engine;
    engine.Scenes().CreateScene("Play");
    auto* target = GameObject::Create("T")->AddComponent<Probe>();
    BoundEvent e;
    EXPECT_TRUE(e.Add(target, "Probe", "AddAmount", 3));
    EXPECT_TRUE(e.Add(target, "Probe", "Poke"));
    EXPECT_FALSE(e.Add(target, "Probe", "AddAmount", "three"));
    EXPECT_FALSE(e.Add(target, "Probe", "Explode"));
    EXPECT_FALSE(e.Add(target, "Camera", "Poke"));
    e.Invoke();
    e.Invoke();
    // Two raises of 3; the refused bindings added nothing.
    EXPECT_EQ(target->amount, 6);
    EXPECT_EQ(target->pokes, 2);
}

}  // namespace
}  // namespace qv::test
