#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "publisher/server/Answer.h"
#include "publisher/server/RequestVerifier.h"

namespace Velmet::server {

class QueryString;
class SocketWatch;
class Storage;
struct StoredUser;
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
    // A returning player's login answered from a lookup the store makes without holding this thread:
    // true when taken so, and `answer` is then called once, from any thread, with what makes the answer
    // on the caller's thread: the answer, or nothing when the request is to go through Login() after all
    // (a new or unknown user, a store that could not be asked). False for a login without a user id.
    using Finish = std::function<std::optional<Answer>()>;
    using Later = std::function<void(Finish)>;
    bool LoginLater(const WebContext& c, SocketWatch& loop, Later answer);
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
    // The login's checks on the query read into `q`.
    ApiError AcceptLogin(const WebContext& c, QueryString& q) const;
    static Answer LoginReply(const StoredUser& user);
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
