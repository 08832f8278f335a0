/*
 * Converts between date text, calendar dates and one count of local seconds, leaving the calendar
 * arithmetic to std::chrono. Parse and ParseDate share DateAt, which checks the shape of the text
 * before the date itself. Day floors the count to whole days, and the time of day, weekday and
 * date text are all derived from it.
 */
#include "publisher/taptap/standin/LocalTime.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace qv::taptap {
namespace {

using namespace std::chrono;

constexpr double kDay = 86400.0;

// Reads exactly `digits` decimal digits at `pos`.
bool Number(std::string_view text, size_t pos, size_t digits, int& out) {
    // Checked before the loop, which would otherwise read past the end of a short text.
    if (pos + digits > text.size()) return false;
    for (size_t i = pos; i < pos + digits; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return std::from_chars(text.data() + pos, text.data() + pos + digits, out).ec == std::errc{};
}

std::optional<year_month_day> DateAt(std::string_view text) {
    int y, m, d;
    // The order matters: the length test must come before text[4] and text[7] are read.
    if (!Number(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !Number(text, 5, 2, m) ||
        text[7] != '-' || !Number(text, 8, 2, d))
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    // Digits alone do not make a date: 2023-02-29 has the right shape but is refused here.
    if (!date.ok()) return std::nullopt;
    return date;
}

}  // namespace

LocalTime LocalTime::FromCivil(int y, unsigned m, unsigned d, int hour, int minute, double second) {
    // Unlike Parse, this does not check ranges: an hour of 24 simply gives midnight of the next
    // day.
    const sys_days date{year{y} / month{m} / day{d}};
    return {static_cast<double>(date.time_since_epoch().count()) * kDay + hour * 3600.0 + minute * 60.0 +
            second};
}

std::optional<LocalTime> LocalTime::Parse(std::string_view text) {
    const auto date = DateAt(text);
    int hour, minute, second = 0;
    if (!date || text.size() < 16 || (text[10] != 'T' && text[10] != ' ') || !Number(text, 11, 2, hour) ||
        text[13] != ':' || !Number(text, 14, 2, minute))
        return std::nullopt;
    // Only lengths 16 and 19 pass, so a fraction of a second or a zone suffix makes the whole text
    // invalid.
    if (text.size() == 19) {
        if (text[16] != ':' || !Number(text, 17, 2, second)) return std::nullopt;
    } else if (text.size() != 16) {
        return std::nullopt;
    }
    // Number accepts digits only, so the values cannot be negative and the upper bounds are
    // enough.
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const sys_days days{*date};
    return LocalTime{static_cast<double>(days.time_since_epoch().count()) * kDay + hour * 3600.0 +
                     minute * 60.0 + second};
}

std::optional<int64_t> LocalTime::ParseDate(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    const auto date = DateAt(text);
    if (!date) return std::nullopt;
    return sys_days{*date}.time_since_epoch().count();
}

int64_t LocalTime::Day() const {
    // Floor, not truncation, keeps moments before 1970 on the right day: -1 second is day -1, and
    // SecondOfDay then gives 86,399.
    return static_cast<int64_t>(std::floor(seconds / kDay));
}

double LocalTime::SecondOfDay() const {
    return seconds - static_cast<double>(Day()) * kDay;
}

int LocalTime::Weekday() const {
    return static_cast<int>(weekday{sys_days{days{Day()}}}.c_encoding());
}

std::string LocalTime::DateText() const {
    const year_month_day date{sys_days{days{Day()}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace qv::taptap
