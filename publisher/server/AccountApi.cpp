/*
 * Answers the four account requests. Each handler runs inside Guard, has Accept parse and verify
 * the query, checks its own members, then uses Storage and replies. The order matters: handlers
 * dereference user_id and package_id without a test once Accept has succeeded, and SetIdCard and
 * GiftCode touch the store's records only after KnownUser. Login creates users, so a client logs
 * in before those two. A refused real-name check or gift code is an ordinary reply with errno 0
 * and a message; Fail is for requests that could not be served.
 */
#include "publisher/server/AccountApi.h"

#include <httplib.h>

#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "publisher/api/ActivityResponce.h"
#include "publisher/api/GiftCodeResponce.h"
#include "publisher/api/LoginResponce.h"
#include "publisher/api/RealNameResponce.h"
#include "publisher/api/RequestTime.h"
#include "publisher/api/TorvaneResponse.h"
#include "publisher/server/Crypto.h"
#include "publisher/server/IdCardNumber.h"
#include "publisher/server/QueryString.h"
#include "publisher/server/ServerSettings.h"
#include "publisher/server/Storage.h"
#include "publisher/web/WebContext.h"

namespace Velmet::server {
namespace {

// The data of an error reply: an empty object.
struct NoData {
    void Visit(JsonVisitor&) {}
};

template <class T>
void Reply(WebContext& c, T data, std::string msg = "") {
    TorvaneResponse<T> envelope;
    envelope.data = std::move(data);
    envelope.msg = std::move(msg);
    c.SendResponse(envelope);
}

std::chrono::year_month_day LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124, 1 and 29 become 29 February 2024.
    return std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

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
    // Colons and brackets admit ports and IPv6 literals such as [::1]:8080, while a slash, an at
    // sign or a space is refused, so the value cannot add a path or user part to the address.
    if (host.empty() || host.size() > 255) return false;
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' &&
            c != ']')
            return false;
    return true;
}

}  // namespace

// The window is widened to 64 bits before it is turned into milliseconds, the unit of clock: 300
// seconds become 300000. Trailing slashes are cut from the public address because PictureOrigin's
// result is joined to "/pictures/".
AccountApi::AccountApi(Storage& storage, const ServerSettings& settings)
    : clock([] { return std::stoll(RequestTime::Now()); }),
      _storage(storage),
      _verifier(RequestVerifier::Packages(settings.packages.begin(), settings.packages.end()),
                int64_t{settings.time_window_seconds} * 1000),
      _idCardHashKey(settings.id_card_hash_key),
      _publicUrl(settings.public_url),
      _https(!settings.plain_http) {
    while (!_publicUrl.empty() && _publicUrl.back() == '/') _publicUrl.pop_back();
}

void AccountApi::Fail(WebContext& c, const ApiError& error) {
    TorvaneResponse<NoData> envelope;
    envelope.errno_ = error.errno_;
    envelope.msg = error.msg;
    c.SendResponse(WebTool::ToJson(envelope), error.status, WebContext::kJson);
}

std::optional<QueryString> AccountApi::Accept(WebContext& c) {
    QueryString q = QueryString::Parse(QueryString::Of(c.path));
    if (!q.ok()) {
        // An overlong query gets 414 and other parse faults get 400.
        const int status = q.fault() == QueryString::Fault::TooLong ? 414 : 400;
        Fail(c, ApiError::Make(status, ApiError::kBadQuery, q.Describe()));
        return std::nullopt;
    }
    if (ApiError e = _verifier.Verify(q, clock()); !e.ok()) {
        Fail(c, e);
        return std::nullopt;
    }
    return q;
}

bool AccountApi::KnownUser(WebContext& c, const QueryString& q) {
    const std::string_view id = *q.Get("user_id");
    const auto user = id.empty() ? std::nullopt : _storage.FindUser(id);
    // A user of another package gets the same answer as an unknown id, so the reply does not
    // reveal that the id exists elsewhere.
    if (!user || user->package_id != *q.Get("package_id")) {
        Fail(c, ApiError::Make(404, ApiError::kUnknownUser,
                               "the user id is not known to this server: log in first"));
        return false;
    }
    return true;
}

// Catches StorageError alone; other exceptions pass through to the caller. The Finished test
// prevents a second reply when the failure comes after one has been sent.
void AccountApi::Guard(WebContext& c, const std::function<void()>& body) {
    try {
        body();
    } catch (const StorageError& e) {
        qv::Log::Error(std::string("Publisher server: storage failure: ") + e.what());
        if (!c.Finished())
            Fail(c, ApiError::Make(503, ApiError::kStorageUnavailable,
                                   "the account store is unavailable; try again later"));
    }
}

void AccountApi::Login(WebContext& c) {
    Guard(c, [&] {
        const auto q = Accept(c);
        if (!q) return;
        if (ApiError e = RequestVerifier::Require(*q, "game_version", kMaxGameVersionBytes, true); !e.ok())
            return Fail(c, e);
        const std::string package(*q->Get("package_id"));
        const std::string_view given = *q->Get("user_id");
        std::optional<StoredUser> user = given.empty() ? std::nullopt : _storage.FindUser(given);
        // An empty, unknown or foreign id is not an error here: the client gets a new user and
        // stores the returned id in place of its old one. An id issued under package 7 but sent
        // with package 8 therefore yields a fresh user.
        if (!user || user->package_id != package) {
            user = StoredUser{Crypto::RandomHex(16), package, false};
            _storage.CreateUser(*user, *q->Get("game_version"));
        }
        LoginResponce data;
        data.user_id = user->user_id;
        data.need_real_name = user->real_name_passed ? 0 : 1;
        Reply(c, std::move(data));
    });
}

void AccountApi::SetIdCard(WebContext& c) {
    Guard(c, [&] {
        const auto q = Accept(c);
        if (!q) return;
        // Both lengths are checked before KnownUser, so an oversized member is refused without a
        // lookup in the store.
        for (const auto& [key, max] :
             {std::pair{"id_card", kMaxIdCardBytes}, std::pair{"true_name", kMaxNameBytes}})
            if (ApiError e = RequestVerifier::Require(*q, key, max, true); !e.ok()) return Fail(c, e);
        if (!KnownUser(c, *q)) return;
        RealNameResponce data;
        const std::string_view number = *q->Get("id_card");
        const auto verdict = IdCardNumber::Check(number, LocalToday());
        // A blank name is reported first, even when the number is wrong too. The name is only
        // tested; it is not passed to the store.
        if (TrimSpaces(*q->Get("true_name")).empty()) {
            data.msg = "请填写真实姓名";
        } else if (verdict != IdCardNumber::Verdict::Valid) {
            data.msg = IdCardNumber::Message(verdict);
        } else {
            // Recorded before can_entry_game is set: if the store throws, Guard sends 503 and the
            // player is not told that the check passed. The store receives a keyed hash of the
            // normalized number, not the number itself.
            _storage.RecordRealName(*q->Get("user_id"),
                                    Crypto::KeyedHash(_idCardHashKey, IdCardNumber::Normalized(number)));
            data.can_entry_game = 1;
            data.msg = "实名认证成功";
        }
        Reply(c, std::move(data));
    });
}

// Prefers the configured address, then builds one from the request's Host header. With neither
// usable it returns an empty origin, and Activity then sends a path such as /pictures/a.png.
std::string AccountApi::PictureOrigin(const WebContext& c) const {
    if (!_publicUrl.empty()) return _publicUrl;
    const std::string host = c.http.request ? c.http.request->get_header_value("Host") : std::string();
    if (!IsHostHeader(host)) return {};
    return std::string(_https ? "https://" : "http://") + host;
}

void AccountApi::Activity(WebContext& c) {
    Guard(c, [&] {
        const auto q = Accept(c);
        if (!q) return;
        const std::string origin = PictureOrigin(c);
        std::vector<ActivityResponce> data;
        for (const StoredActivity& a : _storage.Activities()) {
            ActivityResponce r;
            r.img_url = a.picture.empty() ? a.img_url : origin + "/pictures/" + a.picture;
            r.jump_url = a.jump_url;
            data.push_back(std::move(r));
        }
        Reply(c, std::move(data));
    });
}

void AccountApi::GiftCode(WebContext& c) {
    Guard(c, [&] {
        const auto q = Accept(c);
        if (!q) return;
        if (ApiError e = RequestVerifier::Require(*q, "code", kMaxCodeBytes, true); !e.ok())
            return Fail(c, e);
        if (!KnownUser(c, *q)) return;
        std::vector<GiftCodeResponce> data;
        const std::string_view code = *q->Get("code");
        // An empty code skips Redeem and ends in the same message as one that grants nothing.
        if (!code.empty()) {
            for (StoredProduct& p : _storage.Redeem(code, *q->Get("user_id")))
                data.push_back(GiftCodeResponce{std::move(p.product), p.num});
        }
        // Must be read before the call below: Reply takes its data by value, and the order in
        // which arguments are initialized is unspecified, so data might already be moved from when
        // the message is chosen.
        const bool granted = !data.empty();
        Reply(c, std::move(data), granted ? "" : "礼包码无效或已领取");
    });
}

}  // namespace Velmet::server
