#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace qv {
template <class T>
class TypeBuilder;
namespace net {
class HttpRequest;
}
}  // namespace qv

namespace Velmet {

struct WebResponse;

// The scene component through which the publisher's account API is reached: the server address and the
// publisher credentials, the requests in flight and the last error text. The first client created (or
// found) is the one in use.
//
// The address, package id and game version come from content, overridden by the settings file and the
// command line (PublisherSettings), which the client lays over its fields when it is created; the
// signing key comes only from the settings file or the environment, never from content, and is never
// logged.
class ApiClient : public qv::Component {
  public:
    static void Reflect(qv::TypeBuilder<ApiClient>& b);
    const char* TypeName() const override { return "ApiClient"; }

    std::string server_url;  // an HTTPS origin: scheme and host, no path (trailing slashes are dropped)
    std::string package_id;
    std::string key;
    std::string game_version;

    // The client in use: the first created, else the first found in the loaded scenes; null when none.
    static ApiClient* Get();
    static std::string ServerURL();

    // Each fills `response` in the frame the reply arrives; the URL is used as it is.
    qv::Routine SendGetRequest(std::string url, WebResponse& response);
    qv::Routine SendPostRequest(std::string url, std::string json_data, WebResponse& response);
    qv::Routine SendRequest(std::string url, std::string method, std::string json_data,
                            WebResponse& response);
    // Awaits the request, which ends by its own time-out at the latest. A failure is logged as a warning
    // with the address's path, the status and the server's errno and msg (or the transport's reason);
    // never the query, which carries the signature and the player's details.
    qv::Routine SendRequest(std::unique_ptr<qv::net::HttpRequest> request, WebResponse& response);

    // The envelope's errno and msg of a reply, also of a refused one; zero and empty when it has none.
    struct ServerStatus {
        int errno_ = 0;
        std::string msg;
    };
    static ServerStatus StatusOf(const WebResponse& res);
    // Whether the last reply came from the server; false after a request that got no reply at all
    // (refused, unreachable, timed out), until the next reply.
    bool Reachable() const { return reachable; }

    // "" on success; else the body's "error" member, or the transport's text when the body is empty.
    static std::string GetError(const WebResponse& res);
    bool IsBusy() const { return sending > 0; }
    int Sending() const { return sending; }
    const std::string& GetLastError() const { return last_error; }

    void OnCreate() override;
    // Lays the loaded PublisherSettings over the content fields. A server address that is not an HTTPS
    // origin (plain HTTP is taken only for this machine) is refused with an error and left empty, so
    // that nothing is sent to it.
    void ApplySettings();

  private:
    int sending = 0;
    bool reachable = true;
    std::string last_error;
};

}  // namespace Velmet
