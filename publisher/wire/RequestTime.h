#pragma once
#include <cstdint>
#include <string>

namespace Velmet::wire {

// The time of a publisher account request: the local date and time as milliseconds since 1 January of
// the year 1 (in 100-nanosecond ticks divided by 10000), written as decimal digits; 14 digits in this
// era. It is not a Unix time stamp.
class RequestTime {
  public:
    // Milliseconds from 1 January 1 to 1 January 1970.
    static constexpr int64_t kUnixEpochMilliseconds = 62135596800000;

    static std::string Now();
    static std::string FromUnix(int64_t unixMilliseconds, int64_t utcOffsetSeconds);
    // Makes Now() return this text (tests); an empty text restores the clock.
    static void SetFixedForTests(std::string time);
};

}  // namespace Velmet::wire
