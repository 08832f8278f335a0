/*
 * Sends the account API's requests and records how they ended. The GET, POST and general forms all
 * lead to the overload taking a built request, which counts it, waits, fills the caller's response
 * and then updates last_error and reachable. Get returns one shared client, remembered by OnCreate
 * or found by searching the scene. ApplySettings decides which server address and credentials the
 * client holds.
 */
#include "publisher/client/ApiClient.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/Url.h"
#include "publisher/client/ApiTool.h"
#include "publisher/client/PublisherSettings.h"
#include "publisher/client/WebRequest.h"
#include "publisher/client/WebResponse.h"
#include "publisher/wire/ErrorResponse.h"
#include "publisher/wire/ReplyStatus.h"

namespace Velmet {

namespace {

// Holding a Ref rather than a plain pointer lets Get notice that the client is gone and look for
// another.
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
        // The counter is a member of the client, so it may be touched only while the client
        // exists.
        if (_client) --*_counter;
    }
    // A copy would count down twice for a single count up.
    SendingScope(const SendingScope&) = delete;
    SendingScope& operator=(const SendingScope&) = delete;

  private:
    qv::Ref<ApiClient> _client;
    int* _counter;
};

// The path of an address, without the query (which holds the signature and the player's details).
std::string PathOf(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t path = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (path == std::string::npos) return "/";
    // Without a query or fragment the end is npos, and substr cuts the oversized length at the end
    // of the string.
    return url.substr(path, url.find_first_of("?#", path) - path);
}

void LogFailure(const qv::net::HttpRequest& request, const WebResponse& response, ApiClient* context) {
    std::string line = "ApiClient: " + request.Method() + " " + PathOf(request.Url()) + " failed: ";
    // Status 0 stands for no reply, so only the transport's text can explain the failure;
    // otherwise the server's own errno and msg are added where present.
    if (response.status == 0) {
        line += response.error.empty() ? "no reply" : response.error;
    } else {
        line += "status " + std::to_string(response.status);
        const ApiClient::ServerStatus server = ApiClient::StatusOf(response);
        if (server.errno_ != 0) line += ", errno " + std::to_string(server.errno_);
        if (!server.msg.empty()) line += ", msg \"" + server.msg + "\"";
    }
    qv::Log::Warning(line, context);
}

// An origin the client may sign requests for: HTTPS, or plain HTTP to this machine (a local test server).
bool AcceptableServer(const std::string& url) {
    const auto origin = qv::net::Url::OriginOf(url);
    // An address whose origin cannot be read is refused as well.
    if (!origin) return false;
    return origin->scheme == "https" ||
           (origin->scheme == "http" && qv::net::Url::IsLoopbackHost(origin->host));
}

}  // namespace

void ApiClient::Reflect(qv::TypeBuilder<ApiClient>& b) {
    b.Field("server_url", &ApiClient::server_url);
    b.Field("package_id", &ApiClient::package_id);
    b.Field("game_version", &ApiClient::game_version);
}

void ApiClient::OnCreate() {
    ApplySettings();
    // A client created while another is in use does not replace it.
    if (!Instance()) Instance().Reset(this);
}

void ApiClient::ApplySettings() {
    const PublisherSettings::Values& v = PublisherSettings::Current();
    // A setting that is absent leaves the content's value in place.
    if (v.server_url) server_url = *v.server_url;
    if (v.package_id) package_id = *v.package_id;
    if (v.key) key = *v.key;
    if (v.game_version) game_version = *v.game_version;
    while (server_url.ends_with('/')) server_url.pop_back();
    // An empty address is not reported as refused; it simply means none was set.
    if (!server_url.empty() && !AcceptableServer(server_url)) {
        qv::Log::Error("ApiClient: the publisher server '" + server_url +
                           "' is refused: it must be an https:// address (plain http only on this machine)",
                       this);
        // Cleared only after logging, since the message quotes the address.
        server_url.clear();
    }
    if (key.empty())
        qv::Log::Warning(std::string("ApiClient: no signing key; set \"key\" in ") +
                             PublisherSettings::kFileName + " or " + PublisherSettings::kKeyVariable,
                         this);
}

ApiClient* ApiClient::Get() {
    if (ApiClient* current = Instance().get()) return current;
    if (!qv::Engine::HasInstance()) return nullptr;
    ApiClient* found = nullptr;
    qv::Engine::Instance().ForEachObject([&](qv::GameObject& go) {
        // Once a client is found, the remaining objects are passed over.
        if (found || !go.ActiveInHierarchy()) return;
        if (auto* client = go.GetComponent<ApiClient>(); client && client->Created()) found = client;
    });
    // Storing null is harmless: the next call finds the Ref empty and searches again.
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

// The response is held by reference across the wait, so the caller must keep it alive until the
// routine ends.
qv::Routine ApiClient::SendRequest(std::unique_ptr<qv::net::HttpRequest> request, WebResponse& response) {
    qv::Ref<ApiClient> self(this);  // the client may go away while the request is out
    SendingScope scope(this, sending);
    co_await qv::WaitFor(request->Send());
    // Filled before the client is checked, so the caller gets its reply even if the client has
    // gone.
    response = WebRequest::GetResponse(*request);
    ApiClient* client = self.get();
    if (!response.success) LogFailure(*request, response, client);
    // From here on members are written, which needs a living client.
    if (!client) co_return;
    // A success yields an empty text and so clears the previous error.
    client->last_error = GetError(response);
    // A refusal such as status 404 still counts as reachable, because the server answered.
    client->reachable = response.status != 0;
}

ApiClient::ServerStatus ApiClient::StatusOf(const WebResponse& res) {
    const auto envelope = ApiTool::JsonToObject<wire::ReplyStatus>(res.data);
    // A body that does not read as the envelope gives errno 0 and no message.
    if (!envelope) return {};
    return {envelope->errno_, envelope->msg};
}

std::string ApiClient::GetError(const WebResponse& res) {
    if (res.success) return "";
    // The server's own explanation comes first; the response's error text is used only when the
    // body cannot be read as an ErrorResponse.
    if (const auto body = ApiTool::JsonToObject<wire::ErrorResponse>(res.data)) return body->error;
    return res.error;
}

}  // namespace Velmet
