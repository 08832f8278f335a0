/*
 * Builds the account API's request addresses. Login, SetIdCard, Activity and GiftCode each start
 * from Common, which joins server, path, shared parameters and signature, and all but Activity
 * then append parameters of their own.
 */
#include "publisher/client/ApiUrl.h"

#include "engine/net/Url.h"
#include "publisher/wire/MD5Maker.h"

namespace Velmet {
namespace {

// The key brings its own separator and equals sign and is added unescaped; only the value is
// escaped.
void Append(std::string& url, const char* key, std::string_view value) {
    url += key;
    url += qv::net::Url::EscapeDataString(value);
}

}  // namespace

std::string ApiUrl::Common(const Credentials& c, const char* path, std::string_view time,
                           std::string_view user_id) {
    std::string url(c.server_url);
    url += path;
    // Must stay first, as its key carries the "?" that opens the query.
    Append(url, "?package_id=", c.package_id);
    Append(url, "&time=", time);
    Append(url, "&user_id=", user_id);
    // The signature uses the same time text as the query, so both must come from one value; the
    // key itself is not added as a parameter.
    Append(url, "&sign=", wire::MD5Maker::GenerateSignature(c.package_id, time, c.key));
    return url;
}

std::string ApiUrl::Login(const Credentials& c, std::string_view time, std::string_view user_id,
                          std::string_view game_version) {
    std::string url = Common(c, kLogin, time, user_id);
    Append(url, "&game_version=", game_version);
    return url;
}

std::string ApiUrl::SetIdCard(const Credentials& c, std::string_view time, std::string_view user_id,
                              std::string_view id_card, std::string_view true_name) {
    std::string url = Common(c, kSetIdCard, time, user_id);
    Append(url, "&id_card=", id_card);
    Append(url, "&true_name=", true_name);
    return url;
}

std::string ApiUrl::Activity(const Credentials& c, std::string_view time, std::string_view user_id) {
    return Common(c, kActivity, time, user_id);
}

std::string ApiUrl::GiftCode(const Credentials& c, std::string_view time, std::string_view user_id,
                             std::string_view code) {
    std::string url = Common(c, kGiftCode, time, user_id);
    Append(url, "&code=", code);
    return url;
}

}  // namespace Velmet
