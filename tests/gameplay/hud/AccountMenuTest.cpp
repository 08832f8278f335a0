// The account button: its controls start folded away, a click opens and closes them, and a click on one
// of them folds the menu away again.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "gameplay/menus/AccountMenu.h"

namespace qv {
namespace {

// Makes a control of 100 by 40 that can be clicked. It is created active, so a control whose
// ActiveSelf is false after the start was folded away by the menu, not by this helper.
GameObject* Button(const char* name, Transform* parent) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent, false);
    o->AddComponent<RectTransform>()->SetSizeDelta(Vec2(100.f, 40.f));
    o->AddComponent<UIImage>();
    o->AddComponent<UIButton>();
    return o;
}

TEST(AccountMenu, ItsControlsOpenUnderTheButtonAndFoldAwayWhenOneIsUsed) {
    // Declared first, so it exists before any object is created and outlives the other locals.
    Engine engine;
    // Kept inactive while it is built, so the menu wakes only after Configure has given it its
    // button, root and paths.
    GameObject* screen = GameObject::CreateInactive("Entry Screen");
    screen->AddComponent<Canvas>();
    GameObject* account = Button("Account Button", screen->transform());
    GameObject* platform = GameObject::Create("Platform");
    platform->transform()->SetParent(screen->transform(), false);
    GameObject* login = Button("Sign In", platform->transform());
    GameObject* gift = Button("Gift Button", screen->transform());
    auto* menu = account->AddComponent<AccountMenu>();
    // Controls are named by their path below the screen: the first lies one level down, under
    // Platform, the second directly under the screen.
    menu->Configure(account->GetComponent<UIButton>(), screen->transform(),
                    {"Platform/Sign In", "Gift Button"});
    // Starts before the screen is shown, so an error logged while the menu wakes is counted.
    LogCapture log;
    screen->SetActive(true);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_FALSE(login->ActiveSelf()) << "folded away at the start";
    EXPECT_FALSE(gift->ActiveSelf());

    account->GetComponent<UIButton>()->Click();
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_TRUE(login->ActiveSelf());
    EXPECT_TRUE(gift->ActiveSelf());
    account->GetComponent<UIButton>()->Click();
    EXPECT_FALSE(gift->ActiveSelf()) << "a second click closes it";

    // The menu is closed at this point, so this click opens it again; the click on the gift then
    // has an open menu to close, and the sign-in folds away with it.
    account->GetComponent<UIButton>()->Click();
    gift->GetComponent<UIButton>()->Click();
    EXPECT_FALSE(menu->IsOpen()) << "used, it folds away";
    EXPECT_FALSE(login->ActiveSelf());
}

// One of the two paths leads nowhere: that gives exactly one error, and the control that was found
// still opens.
TEST(AccountMenu, AControlThatIsNotThereIsAnErrorAndTheRestStillWork) {
    Engine engine;
    GameObject* screen = GameObject::CreateInactive("Entry Screen");
    screen->AddComponent<Canvas>();
    GameObject* account = Button("Account Button", screen->transform());
    GameObject* gift = Button("Gift Button", screen->transform());
    auto* menu = account->AddComponent<AccountMenu>();
    menu->Configure(account->GetComponent<UIButton>(), screen->transform(), {"Nowhere", "Gift Button"});
    LogCapture log;
    screen->SetActive(true);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // The menu starts folded, so a single toggle opens it, here without going through the button's
    // click.
    menu->Toggle();
    EXPECT_TRUE(gift->ActiveSelf());
}

}  // namespace
}  // namespace qv
