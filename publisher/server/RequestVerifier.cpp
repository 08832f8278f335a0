/*
 * Decides whether an account request may go on and returns the first failed check as an ApiError.
 * Verify first tests the form of the parameters with Require, IsPackageId and ParseTime, then
 * looks up the package's key, compares signatures with SameSignature and judges the time with
 * InSomeZone. The packages and the window are set at construction, and Verify changes neither.
 */
#include "publisher/server/RequestVerifier.h"

#include <algorithm>
#include <chrono>

#include <openssl/crypto.h>

#include <cctype>
#include <tuple>

#include "publisher/server/QueryString.h"
#include "publisher/wire/MD5Maker.h"
#include "publisher/wire/RequestTime.h"

namespace Velmet::server {
namespace {

ApiError BadParameter(std::string msg) {
    return ApiError::Make(400, ApiError::kBadParameter, std::move(msg));
}

}  // namespace

bool RequestVerifier::IsPackageId(std::string_view id) {
    if (id.empty() || id.size() > kMaxPackageIdBytes) return false;
    // The cast matters for bytes of 0x80 and above: a signed char would hand isalnum a negative
    // number, which it does not allow.
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

RequestVerifier::RequestVerifier(Packages packages, int64_t windowMilliseconds)
    : _packages(std::move(packages)), _window(windowMilliseconds) {}

ApiError RequestVerifier::Require(const QueryString& query, std::string_view key, size_t maxBytes,
                                  bool allowEmpty) {
    const auto value = query.Get(key);
    if (!value || (!allowEmpty && value->empty()))
        return ApiError::Make(400, ApiError::kMissingParameter,
                              "the parameter '" + std::string(key) + "' is missing");
    if (value->size() > maxBytes)
        return BadParameter("the parameter '" + std::string(key) + "' is longer than " +
                            std::to_string(maxBytes) + " bytes");
    return ApiError::None();
}

bool RequestVerifier::SameSignature(std::string_view expected, std::string_view given) {
    if (expected.size() != 32 || given.size() != 32) return false;
    char lower[32];
    // Only `given` is lowered, so `expected` must already be in lower case; a capital letter in it
    // would never match.
    for (size_t i = 0; i < 32; ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(given[i])));
    return CRYPTO_memcmp(expected.data(), lower, 32) == 0;
}

std::optional<int64_t> RequestVerifier::ParseTime(std::string_view text) {
    // Eighteen nines are below int64_t's maximum of about 9.2e18, so the sum below cannot
    // overflow; nineteen digits could.
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

ApiError RequestVerifier::Verify(const QueryString& query, int64_t now) const {
    // user_id must be present but may be empty. The entries of the list must share one tuple type,
    // hence size_t{18} rather than a plain 18.
    for (const auto& [key, max, allowEmpty] :
         {std::tuple{"package_id", kMaxPackageIdBytes, false}, std::tuple{"time", size_t{18}, false},
          std::tuple{"user_id", kMaxUserIdBytes, true}, std::tuple{"sign", size_t{32}, false}}) {
        if (ApiError e = Require(query, key, max, allowEmpty); !e.ok()) return e;
    }
    // These dereferences rely on the loop above, which has returned already if one of the keys is
    // absent.
    const std::string_view packageId = *query.Get("package_id");
    const std::string_view timeText = *query.Get("time");
    const std::string_view sign = *query.Get("sign");
    if (!IsPackageId(packageId))
        return BadParameter("the parameter 'package_id' has characters a package id cannot have");
    const auto time = ParseTime(timeText);
    if (!time) return BadParameter("the parameter 'time' must be decimal digits");
    if (sign.size() != 32) return BadParameter("the parameter 'sign' must be 32 hexadecimal digits");

    const auto package = _packages.find(packageId);
    if (package == _packages.end())
        return ApiError::Make(403, ApiError::kUnknownPackage, "the package id is not known to this server");
    // The signature covers the time's text as received, not the parsed number, so leading zeros
    // count. A stale time is reported only after the signature has matched.
    if (!SameSignature(wire::MD5Maker::GenerateSignature(packageId, timeText, package->second), sign))
        return ApiError::Make(401, ApiError::kBadSignature, "the signature does not match");
    if (!InSomeZone(*time, now, _window))
        return ApiError::Make(401, ApiError::kStaleTime,
                              "the request's time is more than " + std::to_string(_window / 1000) +
                                  " seconds away from the server's clock in every time zone");
    return ApiError::None();
}

int64_t RequestVerifier::UtcNow() {
    using namespace std::chrono;
    const int64_t unixMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return unixMs + wire::RequestTime::kUnixEpochMilliseconds;
}

bool RequestVerifier::InSomeZone(int64_t time, int64_t utcNow, int64_t window) {
    // Half a quarter is added or taken away because the division truncates toward zero; this
    // rounds to the nearest quarter on both sides. For a time 1 h 10 s ahead, 3610000 + 450000
    // over 900000 gives 4, and the remaining 10000 ms are held against the window.
    const int64_t offset = time - utcNow;
    // The zone nearest to the offset, among the real ones.
    int64_t quarters = (offset >= 0 ? offset + kQuarterHour / 2 : offset - kQuarterHour / 2) / kQuarterHour;
    // Beyond the last zone the distance is measured from that zone: 15 h ahead is 60 quarters,
    // clamped to 56, so a whole hour remains.
    quarters = std::clamp(quarters, kEarliestOffset / kQuarterHour, kLatestOffset / kQuarterHour);
    const int64_t off = offset - quarters * kQuarterHour;
    return off >= -window && off <= window;
}

}  // namespace Velmet::server
