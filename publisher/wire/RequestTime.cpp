/*
 * Gives the time text for requests: Now() returns the fixed text if one is set, else passes the
 * clock and the local UTC offset to FromUnix().
 */
#include "publisher/wire/RequestTime.h"

#include <chrono>
#include <ctime>

namespace Velmet::wire {
namespace {

std::string& Fixed() {
    static std::string fixed;
    return fixed;
}

}  // namespace

std::string RequestTime::Now() {
    if (!Fixed().empty()) return Fixed();
    using namespace std::chrono;
    const int64_t unixMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return FromUnix(unixMs, local.tm_gmtoff);
}

// The offset is in seconds, so it is scaled first: (0, 3600) gives 62135596800000 + 3600000,
// "62135600400000".
std::string RequestTime::FromUnix(int64_t unixMilliseconds, int64_t utcOffsetSeconds) {
    return std::to_string(unixMilliseconds + utcOffsetSeconds * 1000 + kUnixEpochMilliseconds);
}

void RequestTime::SetFixedForTests(std::string time) {
    Fixed() = std::move(time);
}

}  // namespace Velmet::wire
