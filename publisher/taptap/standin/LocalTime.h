#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::taptap {

// A moment on the player's wall clock: seconds since 1970-01-01 00:00 of local civil time (no zone, so
// days are always 86,400 seconds long).
struct LocalTime {
    double seconds = 0;

    static LocalTime FromCivil(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                               double second = 0);
    // "2024-05-06T22:30", with optional ":SS", a space instead of the T also taken; nullopt otherwise.
    static std::optional<LocalTime> Parse(std::string_view text);

    int64_t Day() const;  // days since 1970-01-01
    double SecondOfDay() const;
    int Weekday() const;           // 0 Sunday ... 6 Saturday
    std::string DateText() const;  // "2024-05-06"
    // The start of a day from DateText's form; nullopt for anything else.
    static std::optional<int64_t> ParseDate(std::string_view text);
};

}  // namespace qv::taptap
