#pragma once
#include <string>

#include "publisher/taptap/standin/AgeRange.h"
#include "publisher/taptap/standin/AntiAddictionVerdict.h"
#include "publisher/taptap/standin/LocalTime.h"

namespace qv::taptap {

// The stand-in's play-time rules, modelled on the rules for minors in online games:
//  - adults (18+) play without limit, at any time;
//  - accounts without real-name verification do not play;
//  - minors (every range below 18) play only from play_from_hour to play_until_hour local time, and at most
//    school_day_minutes a day from Monday to Friday and rest_day_minutes on Saturday and Sunday; the count
//    starts again at midnight.
struct AntiAddictionRules {
    int play_from_hour = 8;
    int play_until_hour = 22;
    int school_day_minutes = 90;
    int rest_day_minutes = 180;

    // `playedToday` is the account's play time so far on now's day, in seconds.
    AntiAddictionVerdict Evaluate(AgeRange age, const LocalTime& now, double playedToday) const;
    // The text the player is shown for a verdict.
    std::string Message(const AntiAddictionVerdict& verdict) const;
    int DailyMinutes(const LocalTime& now) const;
};

}  // namespace qv::taptap
