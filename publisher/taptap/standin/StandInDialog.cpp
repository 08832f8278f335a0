#include "publisher/taptap/standin/StandInDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIText.h"

namespace qv::taptap {

void StandInDialog::Reflect(TypeBuilder<StandInDialog>& b) {
    b.Field("account_name", &StandInDialog::account_name).Required();
    b.Field("sign_in", &StandInDialog::sign_in).Required();
    b.Field("cancel", &StandInDialog::cancel).Required();
    // These two are not required: ShowMessage and ShowAccounts do nothing when their text is not
    // set.
    b.Field("message", &StandInDialog::message);
    b.Field("accounts", &StandInDialog::accounts);
}

UIInputField* StandInDialog::AccountNameField() const {
    return account_name.get();
}
UIButton* StandInDialog::SignInButton() const {
    return sign_in.get();
}
UIButton* StandInDialog::CancelButton() const {
    return cancel.get();
}
UIText* StandInDialog::MessageText() const {
    return message.get();
}

void StandInDialog::OnCreate() {
    if (UIButton* b = sign_in.get()) b->OnClick.Subscribe<&StandInDialog::OnSignIn>(this);
    if (UIButton* b = cancel.get()) b->OnClick.Subscribe<&StandInDialog::OnCancel>(this);
    if (UIInputField* field = account_name.get()) field->EndEdit.Subscribe<&StandInDialog::OnEndEdit>(this);
}

// The field wakes after this component, so it takes the focus on the first frame: the player types at once.
void StandInDialog::OnStart() {
    if (UIInputField* field = account_name.get()) field->ActivateInputField();
}

// Mirrors OnCreate: a handler left subscribed would be called on a destroyed component if its
// widget outlived it.
void StandInDialog::OnDestroy() {
    if (UIButton* b = sign_in.get()) b->OnClick.Unsubscribe<&StandInDialog::OnSignIn>(this);
    if (UIButton* b = cancel.get()) b->OnClick.Unsubscribe<&StandInDialog::OnCancel>(this);
    if (UIInputField* field = account_name.get()) field->EndEdit.Unsubscribe<&StandInDialog::OnEndEdit>(this);
}

std::optional<StandInDialog::Answer> StandInDialog::TakeAnswer() {
    // Taking empties the slot, so each answer is handed out once; nullopt means that the player
    // has not answered since the last call.
    return std::exchange(_answer, std::nullopt);
}

void StandInDialog::OnSignIn() {
    const UIInputField* field = account_name.get();
    // Without a name field the answer is still a sign-in, with an empty name. The text is passed
    // on as typed.
    _answer = Answer{true, field ? field->Text() : std::string()};
}

void StandInDialog::OnCancel() {
    // Replaces an answer not yet taken, so a cancel pressed after a sign-in wins if both come
    // before the next TakeAnswer.
    _answer = Answer{false, {}};
}

// Enter signs in; Escape or a press elsewhere only ends the edit.
void StandInDialog::OnEndEdit(const std::string& text) {
    // Does not replace a waiting answer, unlike the two button handlers.
    if (Input::GetKeyDown(Key::Enter) && !_answer) _answer = Answer{true, text};
}

void StandInDialog::ShowMessage(std::string_view text) {
    if (UIText* label = message.get()) label->SetText(text);
}

void StandInDialog::ShowAccounts(std::string_view pattern, std::string value) {
    if (UIText* label = accounts.get()) label->SetTextFormat(pattern, {std::move(value)});
}

void StandInDialog::Close() {
    // Destroys the whole game object, not just this component, so take any pending answer first.
    Object::Destroy(gameObject());
}

}  // namespace qv::taptap
