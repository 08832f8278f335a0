#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class Transform;
class UIButton;
template <class T>
class TypeBuilder;

// One small account button in the top bar instead of a row of account controls: its click shows the
// controls (the platform login, the gift code) below it and hides them again; a click on one of them
// closes the menu too. The controls keep their own panels and bindings; they are found by path below
// _root, so that controls inside other prefabs can be listed.
class AccountMenu : public Component {
  public:
    const char* TypeName() const override { return "AccountMenu"; }

    bool IsOpen() const { return _open; }
    // Configuration, for tests.
    void Configure(UIButton* button, Transform* root, std::vector<std::string> items) {
        _button = button;
        _root = root;
        _items = std::move(items);
    }
    void Toggle();
    void Close();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<AccountMenu>& b);
    void Show(bool open);
    void OnAnyButton(UIButton* button);

    UIButton* _button = nullptr;
    Transform* _root = nullptr;
    std::vector<std::string> _items;

    std::vector<Ref<GameObject>> _found;
    bool _open = false;
    bool _listening = false;
};

}  // namespace qv
