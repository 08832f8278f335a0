/*
 * Answers the account requests by running a chain of checks and then asking the store. The query
 * is parsed and its common part verified first, then the request's own parameters, then, for the
 * real-name check and gift codes, the user; the first failure ends the request before anything is
 * written. Handler bodies run inside Guard, which turns a storage exception into an error reply.
 * LoginLater shares its checks and its reply with Login and leaves every creation of a user to it.
 */
#include "publisher/server/AccountApi.h"

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "publisher/server/Crypto.h"
#include "publisher/server/QueryString.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/Storage.h"
#include "publisher/server/WebContext.h"
#include "publisher/wire/ActivityResponce.h"
#include "publisher/wire/GiftCodeResponce.h"
#include "publisher/wire/IdCardNumber.h"
#include "publisher/wire/LoginResponce.h"
#include "publisher/wire/RealNameResponce.h"
#include "publisher/wire/RequestTime.h"
#include "publisher/wire/TorvaneResponse.h"

namespace Velmet::server {
using wire::IdCardNumber;

namespace {

// The data of an error reply: an empty object.
struct NoData {
    void Visit(wire::JsonVisitor&) {}
};

// Does not set errno, so an answer such as an invalid gift code also goes out through here and is
// told apart by its data and msg.
template <class T>
WebReply Reply(T data, std::string msg = "") {
    wire::TorvaneResponse<T> envelope;
    envelope.data = std::move(data);
    envelope.msg = std::move(msg);
    return WebReply::Of(envelope);
}

// The result is a narrower view of the caller's text and must not outlive it. A full-width space
// takes three bytes in UTF-8, hence the steps of 3.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // The full-width space of Chinese input methods.
    while (s.starts_with("\xE3\x80\x80")) s.remove_prefix(3);
    while (s.ends_with("\xE3\x80\x80")) s.remove_suffix(3);
    return s;
}

// A host name and port as a Host header may carry them; anything else is not used in an address.
bool IsHostHeader(std::string_view host) {
    if (host.empty() || host.size() > 255) return false;
    // Brackets and colons let an IPv6 address with a port through, as in [::1]:8443. A slash, a
    // space or '@' fails, so the header cannot bring a path or a user part into the address. The
    // cast is needed because isalnum is undefined for negative char values.
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' &&
            c != ']')
            return false;
    return true;
}

}  // namespace

// The time window is widened to 64 bits before the multiplication, so 300 seconds become 300000
// without an int overflow. Trailing slashes are taken off the public address because
// PictureOrigin's result is joined with "/pictures/".
AccountApi::AccountApi(Storage& storage, const ServerSettings& settings)
    : clock([] { return RequestVerifier::UtcNow(); }),
      _storage(storage),
      _verifier(RequestVerifier::Packages(settings.packages.begin(), settings.packages.end()),
                int64_t{settings.time_window_seconds} * 1000),
      _id_card_hash_key(settings.id_card_hash_key),
      _public_url(settings.public_url),
      _https(!settings.plain_http) {
    while (!_public_url.empty() && _public_url.back() == '/') _public_url.pop_back();
}

WebReply AccountApi::ErrorReply(const ApiError& error) {
    wire::TorvaneResponse<NoData> envelope;
    envelope.errno_ = error.errno_;
    envelope.msg = error.msg;
    return WebReply::Bytes(wire::WriteRecord(envelope), error.status, WebReply::kJson);
}

// Must succeed before a handler reads `q`: the later dereferences of q.Get("package_id") and
// q.Get("user_id") rely on it.
ApiError AccountApi::Accept(const WebContext& c, QueryString& q) const {
    q = QueryString::Parse(QueryString::Of(c.path));
    if (!q.ok()) {
        const int status = q.fault() == QueryString::Fault::TooLong ? 414 : 400;
        return ApiError::Make(status, ApiError::kBadQuery, q.Describe());
    }
    return _verifier.Verify(q, clock());
}

// An empty id skips the lookup. A user of another package gets the same 404 as an unknown one, so
// the reply does not tell that the id exists.
ApiError AccountApi::KnownUser(const QueryString& q) const {
    const std::string_view id = *q.Get("user_id");
    const auto user = id.empty() ? std::nullopt : _storage.FindUser(id);
    if (!user || user->package_id != *q.Get("package_id"))
        return ApiError::Make(404, ApiError::kUnknownUser,
                              "the user id is not known to this server: log in first");
    return ApiError::None();
}

// Catches StorageError alone; other exceptions pass on to the caller.
Answer AccountApi::Guard(const std::function<Answer()>& body) {
    try {
        return body();
    } catch (const StorageError& e) {
        qv::Log::Error(std::string("Publisher server: storage failure: ") + e.what());
        return ApiError::Make(503, ApiError::kStorageUnavailable,
                              "the account store is unavailable; try again later");
    }
}

ApiError AccountApi::AcceptLogin(const WebContext& c, QueryString& q) const {
    if (ApiError e = Accept(c, q); !e.ok()) return e;
    return RequestVerifier::Require(q, "game_version", kMaxGameVersionBytes, true);
}

// need_real_name is the stored flag turned round: a user just created, whose flag is false, gets
// 1.
Answer AccountApi::LoginReply(const StoredUser& user) {
    wire::LoginResponce data;
    data.user_id = user.user_id;
    data.need_real_name = user.real_name_passed ? 0 : 1;
    return Reply(std::move(data));
}

Answer AccountApi::Login(const WebContext& c) {
    return Guard([&]() -> Answer {
        QueryString q;
        if (ApiError e = AcceptLogin(c, q); !e.ok()) return e;
        const std::string package(*q.Get("package_id"));
        const std::string_view given = *q.Get("user_id");
        // An id that is empty, unknown or of another package leads to a new user, not to an error,
        // so the id in the reply can differ from the one sent.
        std::optional<StoredUser> user = given.empty() ? std::nullopt : _storage.FindUser(given);
        if (!user || user->package_id != package) {
            // Sixteen random bytes make an id of 32 hex digits.
            user = StoredUser{Crypto::RandomHex(16), package, false};
            _storage.CreateUser(*user, *q.Get("game_version"));
        }
        return LoginReply(*user);
    });
}

bool AccountApi::LoginLater(const WebContext& c, SocketWatch& loop, Later answer) {
    QueryString q;
    if (ApiError e = AcceptLogin(c, q); !e.ok()) {
        // The refusal goes through the same callback, and true is returned so that the caller does
        // not answer the request a second time.
        answer([e = std::move(e)] { return std::optional<Answer>(e); });
        return true;
    }
    // Copied out of the query, since `q` ends with this call while the lookup may still be
    // running.
    std::string given(*q.Get("user_id"));
    // `answer` has not been called or moved yet, so the caller is free to take the request through
    // Login(), which creates the user.
    if (given.empty()) return false;
    std::string package(*q.Get("package_id"));
    auto found = [answer = std::move(answer), package = std::move(package)](std::optional<StoredUser> user,
                                                                            bool failed) {
        // The reply is made on the request's thread, so that the store's thread only hands users over.
        answer([user = std::move(user), failed, package]() -> std::optional<Answer> {
            // Nothing is returned rather than an error: Login() then repeats the lookup, creates a
            // user if one is needed, and reports a store that still fails.
            if (failed || !user || user->package_id != package) return std::nullopt;
            return LoginReply(*user);
        });
    };
    _storage.FindUserAsync(std::move(given), std::move(found), loop);
    return true;
}

Answer AccountApi::SetIdCard(const WebContext& c) {
    return Guard([&]() -> Answer {
        QueryString q;
        if (ApiError e = Accept(c, q); !e.ok()) return e;
        for (const auto& [key, max] :
             {std::pair{"id_card", kMaxIdCardBytes}, std::pair{"true_name", kMaxNameBytes}})
            if (ApiError e = RequestVerifier::Require(q, key, max, true); !e.ok()) return e;
        // Comes after the parameter checks, so a malformed request costs no lookup.
        if (ApiError e = KnownUser(q); !e.ok()) return e;
        wire::RealNameResponce data;
        const std::string_view number = *q.Get("id_card");
        const auto verdict = IdCardNumber::Check(number, IdCardNumber::LocalToday());
        // A blank name or an invalid number is a normal reply whose msg tells the player what is
        // wrong; nothing is stored and can_entry_game keeps its default.
        if (TrimSpaces(*q.Get("true_name")).empty()) {
            data.msg = "请填写真实姓名";
        } else if (verdict != IdCardNumber::Verdict::Valid) {
            data.msg = IdCardNumber::Message(verdict);
        } else {
            // The store gets a keyed hash, not the number. Normalising first makes spellings that
            // normalise alike give the same hash.
            _storage.RecordRealName(*q.Get("user_id"),
                                    Crypto::KeyedHash(_id_card_hash_key, IdCardNumber::Normalized(number)));
            // Set after the store call returns: a failure there leaves by exception, so the player
            // is not told of a success that was not recorded.
            data.can_entry_game = 1;
            data.msg = "实名认证成功";
        }
        return Reply(std::move(data));
    });
}

// The configured address wins over the Host header. When neither is usable the origin is empty,
// and a picture's address shrinks to a path such as "/pictures/" and its name.
std::string AccountApi::PictureOrigin(const WebContext& c) const {
    if (!_public_url.empty()) return _public_url;
    const std::string_view host = c.GetHeader("Host").value_or("");
    if (!IsHostHeader(host)) return {};
    return std::string(_https ? "https://" : "http://").append(host);
}

Answer AccountApi::Activity(const WebContext& c) {
    return Guard([&]() -> Answer {
        QueryString q;
        if (ApiError e = Accept(c, q); !e.ok()) return e;
        const std::string origin = PictureOrigin(c);
        std::vector<wire::ActivityResponce> data;
        for (const StoredActivity& a : _storage.Activities()) {
            wire::ActivityResponce r;
            // A picture kept by this server takes precedence; the stored address is used when the
            // activity has no picture name.
            r.img_url = a.picture.empty() ? a.img_url : origin + "/pictures/" + a.picture;
            r.jump_url = a.jump_url;
            data.push_back(std::move(r));
        }
        return Reply(std::move(data));
    });
}

Answer AccountApi::GiftCode(const WebContext& c) {
    return Guard([&]() -> Answer {
        QueryString q;
        if (ApiError e = Accept(c, q); !e.ok()) return e;
        if (ApiError e = RequestVerifier::Require(q, "code", kMaxCodeBytes, true); !e.ok()) return e;
        if (ApiError e = KnownUser(q); !e.ok()) return e;
        std::vector<wire::GiftCodeResponce> data;
        const std::string_view code = *q.Get("code");
        if (!code.empty()) {
            for (StoredProduct& p : _storage.Redeem(code, *q.Get("user_id")))
                data.push_back(wire::GiftCodeResponce{std::move(p.product), p.num});
        }
        // Read before `data` is moved: function arguments are evaluated in no fixed order, and a
        // moved-from vector could already look empty.
        const bool granted = !data.empty();
        return Reply(std::move(data), granted ? "" : "礼包码无效或已领取");
    });
}

}  // namespace Velmet::server
