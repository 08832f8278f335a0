#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "publisher/wire/LoginResponce.h"

namespace qv {
template <class T>
class TypeBuilder;
class Transform;
class UIButton;
class UIInputField;
class UIText;
}  // namespace qv

namespace Velmet {

class ActivitySlot;
class ApiClient;

// The entry screen: on the first entry of a run it logs the installation in with the publisher's account
// server, asks for the real-name check when the server wants it, then shows the activity banners; the
// gift-code panel redeems codes at any time. Every request goes through ApiClient; failures end a flow
// silently and the game plays on.
class EntryGame : public qv::Component {
  public:
    static void Reflect(qv::TypeBuilder<EntryGame>& b);
    const char* TypeName() const override { return "EntryGame"; }

    // The preference holding the player's id at the publisher.
    static constexpr const char* kUserIdKey = "user_id";

    // True from program start until the first successful login of the run, so that the login, the
    // real-name check and the banners run once per run however many entry screens show.
    static bool first_in;

    qv::Ref<qv::Transform> RealNamePanel;  // children "Name", "Id" (text inputs), "Msg", "Confirm"
    qv::Ref<qv::UIInputField> text_name;
    qv::Ref<qv::UIInputField> text_id;
    qv::Ref<qv::UIButton> btn_confirm;
    qv::Ref<qv::UIText> msg;
    qv::Ref<qv::Transform> GiftCodePanel;  // children "Code" (text input), "Confirm"
    qv::Ref<qv::UIInputField> text_code;
    qv::Ref<qv::UIButton> btn_confirm_gift;
    qv::Ref<qv::Transform> ActivitiesPanel;  // holds the banner slots
    std::vector<qv::Ref<ActivitySlot>> activity_slots;
    wire::LoginResponce login;

    // Each starts one request in the background and returns at once.
    void LoginInitial();
    void RealNameConfirm();
    void ActivityRequest();
    void GiftCodeRequest();
    void RealNameCheck();
    void OnClickConfirm();
    void OnClickConfirmGift();

    bool Initialised() const { return inital; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    qv::Routine LoginRoutine();
    qv::Routine RealNameRoutine(std::string id_card, std::string true_name);
    qv::Routine ActivityRoutine();
    qv::Routine GiftCodeRoutine(std::string code);
    void FindRealNameControls();
    void FindGiftCodeControls();
    void CollectSlots();

    bool inital = false;
};

}  // namespace Velmet
