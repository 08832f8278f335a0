#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "publisher/server/RequestVerifier.h"

namespace Velmet {
class WebContext;
}

namespace Velmet::server {

class QueryString;
class Storage;
struct ApiError;
struct ServerSettings;

// The publisher's account API: login, the real-name check, the activity banners and gift codes, each a
// signed GET answered in the reply envelope {"errno", "data", "msg"}. A request that fails a check gets
// an error status with errno and msg saying why, and changes nothing.
class AccountApi {
  public:
    static constexpr size_t kMaxGameVersionBytes = 32;
    static constexpr size_t kMaxIdCardBytes = 32;
    static constexpr size_t kMaxNameBytes = 128;
    static constexpr size_t kMaxCodeBytes = 64;

    AccountApi(Storage& storage, const ServerSettings& settings);

    void Login(WebContext& c);
    void SetIdCard(WebContext& c);
    void Activity(WebContext& c);
    void GiftCode(WebContext& c);

    // An error reply in the envelope.
    static void Fail(WebContext& c, const ApiError& error);

    // The server's clock in the requests' unit; tests move it.
    std::function<int64_t()> clock;

  private:
    // The query read and its common part verified; on failure the error has been sent.
    std::optional<QueryString> Accept(WebContext& c);
    // The user named by the request, when it is one of this package's; on failure the error has been sent.
    bool KnownUser(WebContext& c, const QueryString& q);
    // Runs a handler's body, turning a storage failure into an error reply.
    void Guard(WebContext& c, const std::function<void()>& body);
    std::string PictureOrigin(const WebContext& c) const;

    Storage& _storage;
    RequestVerifier _verifier;
    std::string _idCardHashKey;
    std::string _publicUrl;
    bool _https;
};

}  // namespace Velmet::server
