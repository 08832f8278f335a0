/*
 * Matches a request's path to an account handler, a stored picture or the health report and turns
 * the outcome into a reply. Blocking tells from the method, path and query whether Handle may run
 * on the event loop; HandleLater takes logins alone and leaves the rest to Handle. The three test
 * the same paths separately, so a new route that waits on the store needs its place in Blocking as
 * well as in Handle, or it holds up the loop.
 */
#include "publisher/server/AccountRoutes.h"

#include <optional>
#include <regex>
#include <string>

#include "engine/core/Log.h"
#include "publisher/server/ApiError.h"
#include "publisher/server/Storage.h"
#include "publisher/server/WebContext.h"

namespace Velmet::server {
namespace {

// A status without a case of its own, such as 400, keeps its number and is reported as kBadQuery.
ApiError ErrorFor(int status) {
    switch (status) {
        case 404:
            return ApiError::Make(404, ApiError::kNotFound, "no such address on this server");
        case 405:
            return ApiError::Make(405, ApiError::kMethodNotAllowed, "this server answers GET requests only");
        case 413:
            return ApiError::Make(413, ApiError::kBadQuery, "the request body is too large");
        case 414:
            return ApiError::Make(414, ApiError::kBadQuery, "the request target is too long");
        case 431:
            return ApiError::Make(431, ApiError::kBadQuery, "the request headers are too large");
        case 500:
            return ApiError::Make(500, ApiError::kServerError, "the server failed to answer");
        default:
            return ApiError::Make(status, ApiError::kBadQuery, "the request could not be read");
    }
}

WebReply ReplyOf(const Answer& answer) {
    return answer.ok() ? answer.reply() : AccountApi::ErrorReply(answer.error());
}

// Picture names are the SHA-256 of their bytes with the type's extension.
const std::regex kPicture(R"(pictures/([0-9a-f]{64}\.(png|jpg)))");

}  // namespace

AccountRoutes::AccountRoutes(Storage& storage, const ServerSettings& settings)
    : _storage(storage), _sqlite(std::string_view(storage.Kind()) == "sqlite"), _api(storage, settings) {}

// Without a '?' find gives npos, and substr then keeps the whole path. The view points into the
// request, which must outlive it.
std::string_view AccountRoutes::PathOf(const WebContext& c) {
    return std::string_view(c.path).substr(0, c.path.find('?'));
}

WebReply AccountRoutes::Refusal(int status) {
    return AccountApi::ErrorReply(ErrorFor(status));
}

WebReply AccountRoutes::Handle(const WebContext& c) {
    const std::string_view path = PathOf(c);
    // Tested before the path, so a preflight is answered for any address, even one that would be a
    // 404.
    if (c.method == "OPTIONS") return WebReply::Empty();
    if (c.method != "GET" && c.method != "HEAD") return Refusal(405);
    if (path == "v1/user/login") return ReplyOf(_api.Login(c));
    if (path == "v1/user/setidcard") return ReplyOf(_api.SetIdCard(c));
    if (path == "v1/activity") return ReplyOf(_api.Activity(c));
    if (path == "v1/user/giftcode") return ReplyOf(_api.GiftCode(c));
    if (path.starts_with("pictures/")) return ReplyOf(Picture(c));
    if (path == "health") return Health();
    return Refusal(404);
}

bool AccountRoutes::HandleLater(const WebContext& c, SocketWatch& loop, std::function<void(Finish)> answer) {
    // Other methods are declined here so that Handle answers them with its 405.
    if (!_storage.AsyncLookups() || PathOf(c) != "v1/user/login" || (c.method != "GET" && c.method != "HEAD"))
        return false;
    return _api.LoginLater(c, loop, [answer = std::move(answer)](AccountApi::Finish finish) {
        // Nothing is converted until the receiver runs this step. An empty result is passed on as
        // it is, since it means that Handle must answer after all.
        answer([finish = std::move(finish)]() -> std::optional<WebReply> {
            const std::optional<Answer> a = finish();
            if (!a) return std::nullopt;
            return ReplyOf(*a);
        });
    });
}

bool AccountRoutes::Blocking(const WebContext& c) const {
    const std::string_view path = PathOf(c);
    // Paths outside these get a 404 without asking the store, so they can stay on the loop.
    const bool stored = path.starts_with("v1/") || path.starts_with("pictures/") || path == "health";
    if (!stored || (c.method != "GET" && c.method != "HEAD")) return false;
    if (!_sqlite) return true;
    if (path == "v1/activity" || path.starts_with("pictures/") || path == "health") return false;
    // On SQLite a login without an id creates a user, which is a write. The test reads the query
    // alone and makes no lookup.
    if (path == "v1/user/login") return c.GetQuery("user_id").value_or("").empty();
    // Left over are the real-name check, gift codes and unknown v1/ paths.
    return true;
}

Answer AccountRoutes::Picture(const WebContext& c) {
    std::match_results<std::string_view::const_iterator> m;
    const std::string_view path = PathOf(c);
    // The whole path has to match, so a name is 64 hex digits and .png or .jpg, with no room for a
    // slash or "..". Group 1 is the name without its folder.
    if (!std::regex_match(path.begin(), path.end(), m, kPicture)) return ErrorFor(404);
    const std::string name = m[1];
    const std::string etag = '"' + name + '"';
    // Answered without asking the store, which holds because the name is the hash of the content.
    // The header is compared as a whole, so a list of several tags gets the full picture.
    if (c.GetHeader("If-None-Match") == etag) {
        WebReply notModified = WebReply::Empty();
        notModified.status = 304;
        return notModified.Header("ETag", etag);
    }
    std::optional<StoredPicture> picture;
    // Pictures do not pass through AccountApi's Guard, so the storage failure is turned into the
    // same 503 here.
    try {
        picture = _storage.GetPicture(name);
    } catch (const StorageError& e) {
        qv::Log::Error(std::string("Publisher server: storage failure: ") + e.what());
        return ApiError::Make(503, ApiError::kStorageUnavailable,
                              "the account store is unavailable; try again later");
    }
    if (!picture) return ErrorFor(404);
    // Content-addressed, so a picture never changes under its name.
    return WebReply::Bytes(picture->bytes, 200, picture->content_type)
        .Header("Cache-Control", "public, max-age=31536000, immutable")
        .Header("ETag", etag)
        .Header("X-Content-Type-Options", "nosniff");
}

WebReply AccountRoutes::Health() {
    const bool up = _storage.Healthy();
    // The storage kind is put in unescaped, so it must hold no quote or backslash.
    const std::string body = std::string("{\"status\":\"") + (up ? "ok" : "unavailable") +
                             "\",\"storage\":\"" + _storage.Kind() + "\"}";
    return WebReply::Bytes(body, up ? 200 : 503, WebReply::kJson);
}

}  // namespace Velmet::server
