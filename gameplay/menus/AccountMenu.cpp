/*
 * Shows and hides a set of scene objects, looked up once by path at creation and held as
 * references. While enabled, it listens to its own button, which flips the set, and to the UI-wide
 * click event, which closes it. Visibility changes go through Show, so the open flag and the
 * objects stay in step.
 */
#include "gameplay/menus/AccountMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventSystem.h"

namespace qv {

void AccountMenu::Reflect(TypeBuilder<AccountMenu>& b) {
    b.Field("_button", &AccountMenu::_button).Required();
    b.Field("_root", &AccountMenu::_root).Required();
    b.Field("_items", &AccountMenu::_items);
    b.Method<&AccountMenu::Toggle>("Toggle");
    b.Method<&AccountMenu::Close>("Close");
}

void AccountMenu::OnCreate() {
    for (const std::string& path : _items) {
        Transform* found = _root ? _root->Find(path) : nullptr;
        if (!found) {
            // A bad path costs only its own entry; the remaining paths are still looked up.
            Log::Error("AccountMenu: no '" + path + "' to show.", this);
            continue;
        }
        _found.emplace_back(found->gameObject());
    }
    Show(false);
}

void AccountMenu::OnEnable() {
    // The flag pairs each subscription with one removal, so a repeated enable cannot make one
    // click toggle twice.
    if (_listening) return;
    _listening = true;
    if (_button) _button->OnClick.Subscribe<&AccountMenu::Toggle>(this);
    UIEventSystem::Get().ButtonClicked.Subscribe<&AccountMenu::OnAnyButton>(this);
}

void AccountMenu::OnDisable() {
    if (!_listening) return;
    _listening = false;
    if (_button) _button->OnClick.Unsubscribe<&AccountMenu::Toggle>(this);
    UIEventSystem::Get().ButtonClicked.Unsubscribe<&AccountMenu::OnAnyButton>(this);
}

void AccountMenu::Toggle() {
    Show(!_open);
}

void AccountMenu::Close() {
    Show(false);
}

void AccountMenu::Show(bool open) {
    _open = open;
    for (const Ref<GameObject>& item : _found)
        if (GameObject* go = item.get()) go->SetActive(open);
}

// A control of the menu did its work: the menu folds away.
void AccountMenu::OnAnyButton(UIButton* button) {
    // The account button is left to Toggle, which has its own subscription.
    if (!_open || !button || button == _button) return;
    // Matches by object identity: a button on a child of a listed object does not close the menu.
    for (const Ref<GameObject>& item : _found)
        if (item.get() == button->gameObject()) Close();
}

}  // namespace qv
