/*
 * Checks what happens when a button's own click unloads the scene, or destroys the canvas, that
 * the button lives in. SetUp registers two scenes built in code and opens the menu; a test then
 * attaches handlers and calls Click directly, with no frame running. Requests made by a handler
 * have to wait until the handlers are done, and must be carried out before Click returns. After
 * that the raw button and action pointers are stale, so the tests look through Ref, the active
 * scene or a search by name.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"

namespace qv::test {
namespace {

// What a menu's button does when pressed: leaves for the game, or closes the menu it sits on.
struct MenuAction : Component {
    void Leave() { Engine::Instance().Scenes().LoadScene("Game"); }
    // Destroys the topmost object, here the canvas, and with it the button whose click is still
    // being handled.
    void Close() { Object::Destroy(transform()->Root()->gameObject()); }
};

// Fills in by hand the type name and the call, the parts of a method entry these tests use; other
// fields keep their defaults.
MethodInfo ActionMethod(void (*invoke)(Component*, const MethodArg&)) {
    MethodInfo m;
    m.typeName = "MenuAction";
    m.invoke = invoke;
    return m;
}
// The cast is unchecked, so this entry may only be bound to a MenuAction. A lambda without
// captures converts to the plain function pointer ActionMethod takes.
const MethodInfo kLeave =
    ActionMethod([](Component* c, const MethodArg&) { static_cast<MenuAction*>(c)->Leave(); });
const MethodInfo kClose =
    ActionMethod([](Component* c, const MethodArg&) { static_cast<MenuAction*>(c)->Close(); });

// A menu scene (a canvas holding one button) and a game scene; clicks come from code outside a frame, as
// a tool or a test sends them.
class ClickLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.Scenes().AddToBuildList({"Menu", "", [](Scene& s) {
                                            GameObject* canvas = GameObject::Create("Canvas", &s);
                                            canvas->AddComponent<Canvas>();
                                            GameObject* go = GameObject::Create("Button", &s);
                                            go->transform()->SetParent(canvas->transform(), false);
                                            go->AddComponent<RectTransform>()->SetSizeDelta(
                                                Vec2(200.f, 80.f));
                                            go->AddComponent<UIButton>();
                                            go->AddComponent<MenuAction>();
                                        }});
        engine.Scenes().AddToBuildList({"Game", "", [](Scene& s) { GameObject::Create("Field", &s); }});
        OpenMenu();
    }
    // Must be called again after the menu was unloaded, since it fetches both pointers anew. The
    // search directly after LoadScene relies on a load outside a frame being complete on return.
    void OpenMenu() {
        engine.Scenes().LoadScene("Menu");
        button = GameObject::Find("Button")->GetComponent<UIButton>();
        action = button->GetComponent<MenuAction>();
    }

    Engine engine;
    UIButton* button = nullptr;
    MenuAction* action = nullptr;
    std::vector<std::string> ran;
};

TEST_F(ClickLoadTest, AClickThatLoadsASceneFinishesItsHandlersThenLoadsBeforeClickReturns) {
    struct Case {
        const char* name;
        bool loadFromCode;  // a code listener loads; otherwise the designer-bound list does
    };
    for (const Case& c : {Case{"code listener", true}, Case{"bound list", false}}) {
        SCOPED_TRACE(c.name);
        OpenMenu();
        button->OnClick.Subscribe([&, c] {
            ran.push_back("first");
            if (c.loadFromCode) action->Leave();
            // Records whether the menu is still there after the load was requested in the middle
            // of the click.
            ran.push_back(GameObject::Find("Button") ? "button still there" : "button gone");
        });
        button->OnClick.Subscribe([&] { ran.push_back("second"); });
        if (!c.loadFromCode) button->BoundOnClick().AddResolved(action, &kLeave, {});
        // Unlike the raw pointer, a Ref tests false once its object is destroyed, so it can be
        // asked after the click.
        Ref<UIButton> ref(button);
        // The list belongs to the fixture and still holds the entries of the previous case.
        ran.clear();

        EXPECT_TRUE(button->Click());
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "button still there", "second"}));
        EXPECT_FALSE(ref) << "the menu was unloaded when the click ended";
        EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Game");
        EXPECT_NE(GameObject::Find("Field"), nullptr);
        // One loaded scene means that the game replaced the menu and was not added beside it.
        EXPECT_EQ(engine.Scenes().LoadedScenes().size(), 1u);
    }
}

// Both the bound list and the listener ask for the same canvas to be destroyed, so the request
// comes twice within one click.
TEST_F(ClickLoadTest, AClickThatDestroysItsOwnButtonOutsideAFrameDestroysItWhenTheClickEnds) {
    button->BoundOnClick().AddResolved(action, &kClose, {});
    bool seenDuringClick = false;
    button->OnClick.Subscribe([&] {
        action->Close();
        // The Ref is made after Close was called, so it shows that the object can still be
        // resolved at that point.
        seenDuringClick = Ref<UIButton>(button).get() != nullptr;
    });
    Ref<GameObject> canvas(GameObject::Find("Canvas"));
    EXPECT_TRUE(button->Click());
    EXPECT_TRUE(seenDuringClick) << "destruction waits for the click, as inside a frame";
    EXPECT_FALSE(canvas);
    // Only the canvas object went; its scene stays loaded and active.
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Menu");
}

}  // namespace
}  // namespace qv::test
