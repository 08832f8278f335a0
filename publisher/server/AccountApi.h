#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "publisher/server/Answer.h"
#include "publisher/server/RequestVerifier.h"

namespace Velmet::server {

class QueryString;
class Storage;
class WebContext;
struct ServerSettings;

// The publisher's account API: login, the real-name check, the activity banners and gift codes, each a
// signed GET answered in the reply envelope {"errno", "data", "msg"}. Each handler returns its reply, or
// the error of a request that fails a check (an error status with errno and msg saying why), which then
// changed nothing.
class AccountApi {
  public:
    static constexpr size_t kMaxGameVersionBytes = 32;
    static constexpr size_t kMaxIdCardBytes = 32;
    static constexpr size_t kMaxNameBytes = 128;
    static constexpr size_t kMaxCodeBytes = 64;

    AccountApi(Storage& storage, const ServerSettings& settings);

    Answer Login(const WebContext& c);
    Answer SetIdCard(const WebContext& c);
    Answer Activity(const WebContext& c);
    Answer GiftCode(const WebContext& c);

    // An error in the reply envelope.
    static WebReply ErrorReply(const ApiError& error);

    // The server's UTC clock in the requests' unit; tests move it.
    std::function<int64_t()> clock;

  private:
    // The query read into `q` and its common part verified.
    ApiError Accept(const WebContext& c, QueryString& q) const;
    // Whether the user named by the request is one of this package's.
    ApiError KnownUser(const QueryString& q) const;
    // Runs a handler's body, turning a storage failure into an error.
    static Answer Guard(const std::function<Answer()>& body);
    std::string PictureOrigin(const WebContext& c) const;

    Storage& _storage;
    RequestVerifier _verifier;
    std::string _id_card_hash_key;
    std::string _public_url;
    bool _https;
};

}  // namespace Velmet::server
