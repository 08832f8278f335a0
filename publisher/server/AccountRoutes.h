#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "publisher/server/AccountApi.h"
#include "publisher/server/Answer.h"
#include "publisher/server/WebReply.h"

namespace Velmet::server {

class SocketWatch;
class Storage;
class WebContext;
struct ServerSettings;

// What the account server answers at each address: the four account requests, the banner pictures,
// /health, cross-origin preflights, and an error in the envelope for everything else. Knows nothing of
// connections: the listener hands it requests and writes its replies.
class AccountRoutes {
  public:
    AccountRoutes(Storage& storage, const ServerSettings& settings);

    WebReply Handle(const WebContext& request);
    // A returning player's login on a store whose lookups hold no thread (PostgreSQL): `answer` gets
    // what makes the reply, or nothing for the blocking way after all. False for every other request.
    using Finish = std::function<std::optional<WebReply>()>;
    bool HandleLater(const WebContext& request, SocketWatch& loop, std::function<void(Finish)> answer);
    // Whether the request waits on the store long enough to be handled off the event loop: every
    // PostgreSQL request, and on SQLite the ones that write (new users, real names, redemptions).
    bool Blocking(const WebContext& request) const;
    // The reply to a request refused before it reached a handler (400, 404, 405, 413, 414, 431, 500).
    static WebReply Refusal(int status);
    // A request's path without its query and its leading '/', as the context keeps it.
    static std::string_view PathOf(const WebContext& request);

    AccountApi& Api() { return _api; }

  private:
    Answer Picture(const WebContext& request);
    WebReply Health();

    Storage& _storage;
    bool _sqlite;
    AccountApi _api;
};

}  // namespace Velmet::server
