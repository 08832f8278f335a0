#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "publisher/server/ApiError.h"

namespace Velmet::server {

class QueryString;

// The checks every account request passes before its handler runs: the common keys package_id, time,
// user_id and sign present and of a sane form, a known package, the signature (MD5 of package id + time
// + that package's key, compared in constant time), and the time within the server's window.
//
// A request's time is the game's local time, in whatever zone the player is: it is taken when it lies
// within the window around the server's UTC clock shifted by any whole quarter of an hour from -12:00 to
// +14:00 (every zone there is), so the server's own zone does not matter.
class RequestVerifier {
  public:
    using Packages = std::map<std::string, std::string, std::less<>>;  // package id -> signing key

    static constexpr size_t kMaxPackageIdBytes = 64;
    static constexpr size_t kMaxUserIdBytes = 64;
    static constexpr int64_t kQuarterHour = 15 * 60 * 1000;
    static constexpr int64_t kEarliestOffset = -12 * 4 * kQuarterHour;  // UTC-12:00
    static constexpr int64_t kLatestOffset = 14 * 4 * kQuarterHour;     // UTC+14:00

    RequestVerifier(Packages packages, int64_t windowMilliseconds);

    // `utcNow` is the server's UTC clock in the requests' unit (wire::RequestTime: milliseconds since 1
    // January of the year 1).
    ApiError Verify(const QueryString& query, int64_t utcNow) const;
    // The server's UTC clock in the requests' unit.
    static int64_t UtcNow();
    // Whether a request's time is within `window` of `utcNow` shifted by some zone's offset.
    static bool InSomeZone(int64_t time, int64_t utcNow, int64_t window);

    // A parameter that must be present, at most `maxBytes` long and, unless `allowEmpty`, not empty.
    static ApiError Require(const QueryString& query, std::string_view key, size_t maxBytes, bool allowEmpty);
    // Whether `given` is the signature `expected` (32 hex digits, either case), in time that does not
    // depend on where they differ.
    static bool SameSignature(std::string_view expected, std::string_view given);
    // 1 to 64 letters, digits, '.', '_' or '-'.
    static bool IsPackageId(std::string_view id);
    // Decimal digits only, at most 18 of them.
    static std::optional<int64_t> ParseTime(std::string_view text);

  private:
    Packages _packages;
    int64_t _window;
};

}  // namespace Velmet::server
