#include "publisher/client/EntryGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIText.h"
#include "publisher/client/ActivitySlot.h"
#include "publisher/client/ApiClient.h"
#include "publisher/client/ApiTool.h"
#include "publisher/client/ApiUrl.h"
#include "publisher/client/WebResponse.h"
#include "publisher/wire/ActivityResponce.h"
#include "publisher/wire/GiftCodeResponce.h"
#include "publisher/wire/RealNameResponce.h"
#include "publisher/wire/RequestTime.h"
#include "publisher/wire/TorvaneResponse.h"

namespace Velmet {

bool EntryGame::first_in = true;

namespace {

template <class T>
T* Child(qv::Transform* parent, const char* name) {
    qv::Transform* t = parent ? parent->Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

template <class T>
T* Control(qv::Component& owner, qv::Transform* panel, const char* panelName, const char* name,
           const char* kind) {
    T* control = Child<T>(panel, name);
    if (!control && panel)
        qv::Log::Error(std::string("EntryGame: ") + panelName + " has no child '" + name + "' with a " + kind,
                       &owner);
    return control;
}

ApiUrl::Credentials CredentialsOf(const ApiClient& client) {
    return {client.server_url, client.package_id, client.key};
}

// A reply's data; the defaults when the body is empty or not JSON.
template <class T>
T DataOf(const WebResponse& response) {
    return ApiTool::JsonToObject<wire::TorvaneResponse<T>>(response.data)
        .value_or(wire::TorvaneResponse<T>{})
        .data;
}

}  // namespace

void EntryGame::Reflect(qv::TypeBuilder<EntryGame>& b) {
    b.Field("RealNamePanel", &EntryGame::RealNamePanel);
    b.Field("GiftCodePanel", &EntryGame::GiftCodePanel);
    b.Field("ActivitiesPanel", &EntryGame::ActivitiesPanel);
}

void EntryGame::OnCreate() {
    FindRealNameControls();
    FindGiftCodeControls();
    CollectSlots();
}

void EntryGame::FindRealNameControls() {
    qv::Transform* panel = RealNamePanel.get();
    if (!panel) {
        qv::Log::Error("EntryGame: no RealNamePanel", this);
        return;
    }
    panel->gameObject()->SetActive(false);
    text_name.Reset(Control<qv::UIInputField>(*this, panel, "RealNamePanel", "Name", "text input"));
    text_id.Reset(Control<qv::UIInputField>(*this, panel, "RealNamePanel", "Id", "text input"));
    msg.Reset(Control<qv::UIText>(*this, panel, "RealNamePanel", "Msg", "text label"));
    btn_confirm.Reset(Control<qv::UIButton>(*this, panel, "RealNamePanel", "Confirm", "button"));
    if (qv::UIButton* b = btn_confirm.get()) b->OnClick.Subscribe<&EntryGame::OnClickConfirm>(this);
}

void EntryGame::FindGiftCodeControls() {
    qv::Transform* panel = GiftCodePanel.get();
    if (!panel) {
        qv::Log::Error("EntryGame: no GiftCodePanel", this);
        return;
    }
    text_code.Reset(Control<qv::UIInputField>(*this, panel, "GiftCodePanel", "Code", "text input"));
    btn_confirm_gift.Reset(Control<qv::UIButton>(*this, panel, "GiftCodePanel", "Confirm", "button"));
    if (qv::UIButton* b = btn_confirm_gift.get()) b->OnClick.Subscribe<&EntryGame::OnClickConfirmGift>(this);
}

void EntryGame::CollectSlots() {
    qv::Transform* panel = ActivitiesPanel.get();
    if (!panel) {
        qv::Log::Error("EntryGame: no ActivitiesPanel", this);
        return;
    }
    panel->gameObject()->SetActive(false);
    std::vector<ActivitySlot*> slots;
    panel->gameObject()->GetComponentsInChildren<ActivitySlot>(slots, true);
    activity_slots.clear();
    for (ActivitySlot* slot : slots) {
        activity_slots.emplace_back(slot);
        slot->gameObject()->SetActive(false);
    }
}

void EntryGame::OnDestroy() {
    if (qv::UIButton* b = btn_confirm.get()) b->OnClick.Unsubscribe<&EntryGame::OnClickConfirm>(this);
    if (qv::UIButton* b = btn_confirm_gift.get())
        b->OnClick.Unsubscribe<&EntryGame::OnClickConfirmGift>(this);
}

void EntryGame::OnStart() {
    if (!first_in) return;
    if (!ApiClient::Get()) {
        qv::Log::Error("EntryGame: no ApiClient in the loaded scenes", this);
        return;
    }
    LoginInitial();
}

void EntryGame::LoginInitial() {
    StartRoutine(LoginRoutine());
}

qv::Routine EntryGame::LoginRoutine() {
    ApiClient* client = ApiClient::Get();
    if (!client) co_return;
    const std::string user_id = qv::Preferences::GetString(kUserIdKey);
    const std::string url =
        ApiUrl::Login(CredentialsOf(*client), wire::RequestTime::Now(), user_id, client->game_version);
    WebResponse response;
    co_await client->SendRequest(url, "GET", "", response);
    if (!response.success) co_return;
    login = DataOf<wire::LoginResponce>(response);
    // A reply without an id (a body that is not JSON) keeps the id the player already has.
    if (!login.user_id.empty()) qv::Preferences::SetString(kUserIdKey, login.user_id);
    inital = true;
    qv::Log::Info("初始化成功,用户id:" + login.user_id);
    RealNameCheck();
    first_in = false;
}

void EntryGame::RealNameCheck() {
    if (!inital || !first_in) return;
    if (login.need_real_name != 0) {
        if (qv::Transform* panel = RealNamePanel.get()) panel->gameObject()->SetActive(true);
    } else {
        ActivityRequest();
    }
}

void EntryGame::OnClickConfirm() {
    RealNameConfirm();
}

void EntryGame::RealNameConfirm() {
    const qv::UIInputField* id = text_id.get();
    const qv::UIInputField* name = text_name.get();
    StartRoutine(RealNameRoutine(id ? id->Text() : "", name ? name->Text() : ""));
}

qv::Routine EntryGame::RealNameRoutine(std::string id_card, std::string true_name) {
    ApiClient* client = ApiClient::Get();
    if (!client) co_return;
    const std::string url = ApiUrl::SetIdCard(CredentialsOf(*client), wire::RequestTime::Now(),
                                              qv::Preferences::GetString(kUserIdKey), id_card, true_name);
    WebResponse response;
    co_await client->SendRequest(url, "GET", "", response);
    if (!response.success) co_return;
    const wire::RealNameResponce data = DataOf<wire::RealNameResponce>(response);
    if (data.can_entry_game == 1) {
        if (qv::Transform* panel = RealNamePanel.get()) panel->gameObject()->SetActive(false);
        ActivityRequest();
    } else if (qv::UIText* label = msg.get()) {
        label->SetText(data.msg);
    }
}

void EntryGame::ActivityRequest() {
    if (qv::Transform* panel = ActivitiesPanel.get()) panel->gameObject()->SetActive(true);
    StartRoutine(ActivityRoutine());
}

qv::Routine EntryGame::ActivityRoutine() {
    ApiClient* client = ApiClient::Get();
    if (!client) co_return;
    const std::string url = ApiUrl::Activity(CredentialsOf(*client), wire::RequestTime::Now(),
                                             qv::Preferences::GetString(kUserIdKey));
    WebResponse response;
    co_await client->SendRequest(url, "GET", "", response);
    if (!response.success) co_return;
    const auto activities = DataOf<std::vector<wire::ActivityResponce>>(response);
    for (size_t i = 0; i < activities.size() && i < activity_slots.size(); ++i)
        if (ActivitySlot* slot = activity_slots[i].get())
            slot->SetSlot(activities[i].img_url, activities[i].jump_url);
}

void EntryGame::OnClickConfirmGift() {
    GiftCodeRequest();
}

void EntryGame::GiftCodeRequest() {
    const qv::UIInputField* code = text_code.get();
    StartRoutine(GiftCodeRoutine(code ? code->Text() : ""));
}

qv::Routine EntryGame::GiftCodeRoutine(std::string code) {
    ApiClient* client = ApiClient::Get();
    if (!client) co_return;
    const std::string url = ApiUrl::GiftCode(CredentialsOf(*client), wire::RequestTime::Now(),
                                             qv::Preferences::GetString(kUserIdKey), code);
    WebResponse response;
    co_await client->SendRequest(url, "GET", "", response);
    if (!response.success) co_return;
    DataOf<std::vector<wire::GiftCodeResponce>>(response);  // the game shows nothing for a redemption
}

}  // namespace Velmet
