#include "publisher/client/EntryGame.h"

#include <algorithm>
#include <chrono>
#include <ctime>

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
#include "publisher/client/GiftProductTable.h"
#include "publisher/client/WebResponse.h"
#include "publisher/wire/ActivityResponce.h"
#include "publisher/wire/GiftCodeResponce.h"
#include "publisher/wire/IdCardNumber.h"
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

constexpr const char* kNoConnection = "网络连接失败，请稍后再试";

bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || c == '\t'; });
}

// What is wrong with the form before anything is sent; empty when the pair may go to the server.
std::string RealNameProblem(const std::string& id_card, const std::string& true_name) {
    if (Blank(true_name)) return "请输入真实姓名";
    return wire::IdCardNumber::Message(wire::IdCardNumber::Check(id_card, wire::IdCardNumber::LocalToday()));
}

// A refusal's text: the server's message, else a word on the connection.
std::string RefusalText(const WebResponse& response, const char* fallback) {
    if (response.status == 0) return kNoConnection;
    std::string text = ApiClient::StatusOf(response).msg;
    return text.empty() ? fallback : text;
}

}  // namespace

void EntryGame::Reflect(qv::TypeBuilder<EntryGame>& b) {
    b.Field("RealNamePanel", &EntryGame::RealNamePanel);
    b.Field("GiftCodePanel", &EntryGame::GiftCodePanel);
    b.Field("ActivitiesPanel", &EntryGame::ActivitiesPanel);
    b.Field("gift_products", &EntryGame::gift_products);
    b.Field("offline_mark", &EntryGame::offline_mark);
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
    gift_msg.Reset(Control<qv::UIText>(*this, panel, "GiftCodePanel", "Msg", "text label"));
    if (qv::UIButton* b = btn_confirm_gift.get()) b->OnClick.Subscribe<&EntryGame::OnClickConfirmGift>(this);
}

void EntryGame::CollectSlots() {
    qv::Transform* panel = ActivitiesPanel.get();
    if (!panel) {
        qv::Log::Error("EntryGame: no ActivitiesPanel", this);
        return;
    }
    panel->gameObject()->SetActive(false);
    if (qv::GameObject* mark = offline_mark.get()) mark->SetActive(false);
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
    double pause = kFirstRetrySeconds;
    WebResponse response;
    // Until this or another entry screen has logged in: a login is the game's to repeat (a redemption is
    // the player's).
    while (first_in) {
        ApiClient* client = ApiClient::Get();
        if (!client) co_return;
        const std::string user_id = qv::Preferences::GetString(kUserIdKey);
        const std::string url =
            ApiUrl::Login(CredentialsOf(*client), wire::RequestTime::Now(), user_id, client->game_version);
        co_await client->SendRequest(url, "GET", "", response);
        ShowReachability();
        if (response.success) break;
        co_await qv::WaitRealtime(pause * 1000.0);
        pause = std::min(pause * 2, kLongestRetrySeconds);
    }
    if (!first_in) co_return;
    login = DataOf<wire::LoginResponce>(response);
    // A reply without an id (a body that is not JSON) keeps the id the player already has.
    if (!login.user_id.empty()) qv::Preferences::SetString(kUserIdKey, login.user_id);
    inital = true;
    qv::Log::Info("初始化成功,用户id:" + login.user_id);
    RealNameCheck();
    first_in = false;
}

void EntryGame::ShowReachability() {
    const ApiClient* client = ApiClient::Get();  // the one awaited may have gone meanwhile
    if (qv::GameObject* mark = offline_mark.get(); mark && client) mark->SetActive(!client->Reachable());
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
    const std::string id_card = id ? id->Text() : "";
    const std::string true_name = name ? name->Text() : "";
    // Only a well-formed pair goes out: the player learns at once what to mend.
    if (const std::string problem = RealNameProblem(id_card, true_name); !problem.empty()) {
        if (qv::UIText* label = msg.get()) label->SetText(problem);
        return;
    }
    StartRoutine(RealNameRoutine(id_card, true_name));
}

qv::Routine EntryGame::RealNameRoutine(std::string id_card, std::string true_name) {
    ApiClient* client = ApiClient::Get();
    if (!client) co_return;
    const std::string url = ApiUrl::SetIdCard(CredentialsOf(*client), wire::RequestTime::Now(),
                                              qv::Preferences::GetString(kUserIdKey), id_card, true_name);
    WebResponse response;
    co_await client->SendRequest(url, "GET", "", response);
    ShowReachability();
    qv::UIText* label = msg.get();
    if (!response.success) {
        if (label) label->SetText(RefusalText(response, "实名认证失败，请稍后再试"));
        co_return;
    }
    const wire::RealNameResponce data = DataOf<wire::RealNameResponce>(response);
    if (data.can_entry_game == 1) {
        if (qv::Transform* panel = RealNamePanel.get()) panel->gameObject()->SetActive(false);
        ActivityRequest();
    } else if (label) {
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
    ShowReachability();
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
    if (qv::UIText* label = gift_msg.get()) label->SetText("");
    WebResponse response;
    co_await client->SendRequest(url, "GET", "", response);
    ShowReachability();
    ShowGiftOutcome(response);
}

// The server marks a code used when it answers with its products, so they are credited here, once per
// answer; a product the game has no resource for is still named to the player.
void EntryGame::ShowGiftOutcome(const WebResponse& response) {
    qv::UIText* label = gift_msg.get();
    const auto envelope =
        ApiTool::JsonToObject<wire::TorvaneResponse<std::vector<wire::GiftCodeResponce>>>(response.data);
    // A refusal, a reply that is no envelope, or one that grants nothing: the server's word, if any.
    if (!response.success || !envelope || envelope->errno_ != 0 || envelope->data.empty()) {
        const std::string said = envelope ? envelope->msg : "";
        if (label)
            label->SetText(!response.success ? RefusalText(response, "领取失败")
                           : said.empty()    ? "领取失败"
                                             : said);
        return;
    }
    std::string granted;
    for (const wire::GiftCodeResponce& p : envelope->data) {
        if (!gift_products || !gift_products->Credit(p.product, p.num))
            qv::Log::Warning("EntryGame: the gift product '" + p.product +
                                 "' has no game resource in gift_products; it is shown by name only",
                             this);
        granted += (granted.empty() ? "" : "，") + p.product + " ×" + std::to_string(p.num);
    }
    if (label) label->SetTextFormat("领取成功：{0}", {granted});
}

}  // namespace Velmet
