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
class GameObject;
class Transform;
class UIButton;
class UIInputField;
class UIText;
}  // namespace qv

namespace Velmet {

class ActivitySlot;
class ApiClient;
class GiftProductTable;
struct WebResponse;

// The entry screen: on the first entry of a run it logs the installation in with the publisher's account
// server (trying again with growing pauses while the server cannot be had), asks for the real-name check
// when the server wants it, then shows the activity banners; the gift-code panel redeems codes at any
// time and says what came of it. Every request goes through ApiClient, which logs failures; the game
// plays on, with `offline_mark` showing while the server cannot be reached.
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
    qv::Ref<qv::Transform> GiftCodePanel;  // children "Code" (text input), "Confirm", "Msg"
    qv::Ref<qv::UIInputField> text_code;
    qv::Ref<qv::UIButton> btn_confirm_gift;
    qv::Ref<qv::UIText> gift_msg;               // what came of the last redemption
    GiftProductTable* gift_products = nullptr;  // the game resource each granted product goes to
    qv::Ref<qv::GameObject> offline_mark;       // shown while the server cannot be reached
    qv::Ref<qv::Transform> ActivitiesPanel;     // holds the banner slots
    std::vector<qv::Ref<ActivitySlot>> activity_slots;
    wire::LoginResponce login;

    // Pauses between login attempts: the first, and the longest they grow to.
    static constexpr double kFirstRetrySeconds = 2.0;
    static constexpr double kLongestRetrySeconds = 60.0;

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
    void ShowReachability();
    void ShowGiftOutcome(const WebResponse& response);

    bool inital = false;
};

}  // namespace Velmet
