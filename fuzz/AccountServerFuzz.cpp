// Feeds arbitrary bytes to the account server as one request: the HTTP head parser with the listener's
// limits, then the request context and the handlers over an in-memory SQLite store that holds a user, a
// banner and a gift code. A query whose sign is "auto" is signed right first, so that inputs get past the
// signature into the handlers. Nothing may crash; every reply is a status the server sends, and an error
// reply is the envelope with a nonzero errno.
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "publisher/server/AccountRoutes.h"
#include "publisher/server/Admin.h"
#include "publisher/server/HttpListener.h"
#include "publisher/server/QueryString.h"
#include "publisher/server/RequestLog.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/SqliteStorage.h"
#include "publisher/server/Storage.h"
#include "publisher/server/WebContext.h"
#include "publisher/wire/MD5Maker.h"

namespace {

namespace http = boost::beast::http;
using namespace Velmet::server;

constexpr const char* kKey = "fuzz-signing-key-0123456789";
constexpr int64_t kNow = 63900000000000;

struct Server {
    Server() {
        settings.packages = {{"7", kKey}};
        settings.id_card_hash_key = std::string(64, 'k');
        storage = OpenStorage({SqliteStorage::kInMemory, "", 1});
        storage->CreateUser({"0123456789abcdef0123456789abcdef", "7", false}, "1.0");
        Admin admin(*storage);
        admin.AddGiftCode("GIFT", {{"coin", 5}});
        admin.AddActivityWithUrl("https://cdn.example/a.png", "https://example.com", 1);
        routes = std::make_unique<AccountRoutes>(*storage, settings);
        routes->Api().clock = [] { return kNow; };
    }
    ServerSettings settings;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<AccountRoutes> routes;
};

Server& TheServer() {
    static Server server;
    return server;
}

// The target with "sign=auto" replaced by the signature of its package id and time.
std::string Signed(std::string target) {
    const size_t at = target.find("sign=auto");
    if (at == std::string::npos) return target;
    const QueryString q = QueryString::Parse(QueryString::Of(target));
    const std::string package(q.ok() && q.Get("package_id") ? *q.Get("package_id") : "");
    const std::string time(q.ok() && q.Get("time") ? *q.Get("time") : "");
    return target.replace(at, 9, "sign=" + Velmet::wire::MD5Maker::GenerateSignature(package, time, kKey));
}

void CheckReply(const WebReply& reply) {
    if (reply.status < 200 || reply.status > 599) std::abort();
    if (reply.status >= 400 && RequestLog::ErrnoOf(reply.body) <= 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Server& server = TheServer();
    const ListenerOptions limits;
    http::request_parser<http::string_body> parser;
    parser.header_limit(static_cast<uint32_t>(limits.header_limit));
    parser.body_limit(limits.body_limit);
    parser.eager(true);
    boost::beast::error_code ec;
    parser.put(boost::asio::buffer(data, size), ec);
    if (ec == http::error::header_limit) return CheckReply(AccountRoutes::Refusal(431)), 0;
    if (ec == http::error::body_limit) return CheckReply(AccountRoutes::Refusal(413)), 0;
    if (ec || !parser.is_header_done()) return 0;

    auto& req = parser.get();
    WebContext::Headers headers;
    for (const auto& field : req)
        headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    const std::string target = Signed(std::string(req.target()));
    const WebContext context = WebContext::Create(std::string(req.method_string()), target,
                                                  std::move(headers), req.body(), "127.0.0.1");
    (void)server.routes->Blocking(context);
    CheckReply(server.routes->Handle(context));
    return 0;
}
