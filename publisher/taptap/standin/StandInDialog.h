#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
template <class T>
class TypeBuilder;
struct TypeAccess;
class UIButton;
class UIInputField;
class UIText;
}  // namespace qv

namespace qv::taptap {

// The stand-in platform's sign-in dialog, drawn by the game like any screen: the player types an
// account name and presses "sign in", or presses "cancel". The platform opens it for a login, reads the
// player's answer once a frame, and closes it. Enter in the name field signs in too.
class StandInDialog final : public Component {
  public:
    const char* TypeName() const override { return "StandInDialog"; }

    struct Answer {
        bool sign_in = false;
        std::string account_name;
    };
    // The player's last answer, once.
    std::optional<Answer> TakeAnswer();

    // A line under the name field (an unknown name, say).
    void ShowMessage(std::string_view text);
    // The accounts the player can sign in with.
    // The accounts line: a pattern of the string table with the list (or the file's path) for {0}.
    void ShowAccounts(std::string_view pattern, std::string value);
    void Close();

    UIInputField* AccountNameField() const;
    UIButton* SignInButton() const;
    UIButton* CancelButton() const;
    UIText* MessageText() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    friend struct qv::TypeAccess;
    static void Reflect(TypeBuilder<StandInDialog>& b);
    void OnSignIn();
    void OnCancel();
    void OnEndEdit(const std::string& text);

    Ref<UIInputField> account_name;
    Ref<UIButton> sign_in;
    Ref<UIButton> cancel;
    Ref<UIText> message;
    Ref<UIText> accounts;
    std::optional<Answer> _answer;
};

}  // namespace qv::taptap
