/*
 * Turns the system time into the machine's local civil time, keeping the sub-second part that a
 * std::tm cannot hold.
 */
#include "publisher/taptap/standin/SystemClock.h"

#include <chrono>
#include <ctime>

namespace qv::taptap {

LocalTime SystemClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const double fraction =
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(t)).count();
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become January 2024.
    return LocalTime::FromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min,
                                local.tm_sec + fraction);
}

}  // namespace qv::taptap
