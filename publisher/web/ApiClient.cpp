/*
 * Sends requests to the account API as routines and keeps track of which client is in use. The GET
 * and POST helpers go through the overload that builds a WebRequest, which hands it to the one
 * routine that polls the transport, aborts it on time-out, converts the result and stores the
 * error text. A static reference remembers the current client between calls, and Get searches the
 * scene again when that client is gone.
 */
#include "publisher/web/ApiClient.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/Delay.h"
#include "engine/net/HttpRequest.h"
#include "publisher/api/PublisherSettings.h"
#include "publisher/web/ApiTool.h"
#include "publisher/web/ErrorResponse.h"
#include "publisher/web/WebRequest.h"
#include "publisher/web/WebResponse.h"

namespace Velmet {

namespace {

qv::Ref<ApiClient>& Instance() {
    static qv::Ref<ApiClient> instance;
    return instance;
}

// Counts a request in flight for as long as it is awaited, however the wait ends (also when the routine
// is stopped), and only while the client lives.
class SendingScope {
  public:
    SendingScope(ApiClient* client, int& counter) : _client(client), _counter(&counter) { ++counter; }
    ~SendingScope() {
        if (_client) --*_counter;
    }
    SendingScope(const SendingScope&) = delete;
    SendingScope& operator=(const SendingScope&) = delete;

  private:
    qv::Ref<ApiClient> _client;
    int* _counter;
};

}  // namespace

void ApiClient::Reflect(qv::TypeBuilder<ApiClient>& b) {
    b.Field("server_url", &ApiClient::server_url);
    b.Field("package_id", &ApiClient::package_id);
    b.Field("game_version", &ApiClient::game_version);
}

// Settings are applied even to a client that does not become the current one, which happens when
// another already holds the reference.
void ApiClient::OnCreate() {
    PublisherSettings::ApplyTo(*this);
    if (!Instance()) Instance().Reset(this);
}

ApiClient* ApiClient::Get() {
    if (ApiClient* current = Instance().get()) return current;
    if (!qv::Engine::HasInstance()) return nullptr;
    ApiClient* found = nullptr;
    qv::Engine::Instance().ForEachObject([&](qv::GameObject& go) {
        if (found || !go.ActiveInHierarchy()) return;
        if (auto* client = go.GetComponent<ApiClient>(); client && client->Created()) found = client;
    });
    // A null result is stored as well, so the next call searches again.
    Instance().Reset(found);
    return found;
}

std::string ApiClient::ServerURL() {
    ApiClient* client = Get();
    return client ? client->server_url : std::string();
}

qv::Routine ApiClient::SendGetRequest(std::string url, WebResponse& response) {
    return SendRequest(std::move(url), "GET", "", response);
}

qv::Routine ApiClient::SendPostRequest(std::string url, std::string json_data, WebResponse& response) {
    return SendRequest(std::move(url), "POST", std::move(json_data), response);
}

qv::Routine ApiClient::SendRequest(std::string url, std::string method, std::string json_data,
                                   WebResponse& response) {
    return SendRequest(WebRequest::Create(std::move(url), std::move(method), json_data), response);
}

qv::Routine ApiClient::SendRequest(std::unique_ptr<qv::net::HttpRequest> request, WebResponse& response) {
    qv::Ref<ApiClient> self(this);  // the client may go away while the request is out
    int wait = 0;
    // Read before the transport's own limit is raised: with a Timeout() of 10, wait_max is 10000,
    // reached after 50 polls, while the transport is given 11 seconds.
    const int wait_max = request->Timeout() * 1000;
    request->SetTimeout(request->Timeout() + 1);
    SendingScope scope(this, sending);
    request->Send();
    while (!request->IsDone()) {
        co_await qv::net::Delay(kPollMilliseconds);
        wait += kPollMilliseconds;
        // Abort does not leave the loop; only IsDone does, so the response is read from a finished
        // request.
        if (wait_max > 0 && wait >= wait_max) request->Abort();  // a time-out of 0 is none
    }
    // Written after the waits, so the caller's response object must outlive the routine.
    response = WebRequest::GetResponse(*request);
    if (ApiClient* client = self.get()) client->last_error = GetError(response);
}

std::string ApiClient::GetError(const WebResponse& res) {
    if (res.success) return "";
    if (const auto body = ApiTool::JsonToObject<ErrorResponse>(res.data)) return body->error;
    return res.error;
}

}  // namespace Velmet
