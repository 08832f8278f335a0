#include <gtest/gtest.h>

#include "publisher/taptap/standin/AntiAddictionRules.h"
#include "publisher/taptap/standin/StandInCodes.h"

namespace qv::taptap {
namespace {

namespace codes = StandInCodes;

// 6 May 2024 is a Monday (a school day), 11 May a Saturday (a rest day).
LocalTime Monday(int hour, int minute = 0) {
    return LocalTime::FromCivil(2024, 5, 6, hour, minute);
}
LocalTime Saturday(int hour, int minute = 0) {
    return LocalTime::FromCivil(2024, 5, 11, hour, minute);
}

// Each row sits on or beside a boundary. The order of the checks shows in the last one: at 23:00
// with 500 minutes played both limits are broken, and the hours are the reason given.
TEST(AntiAddictionRules, AgeRangeClockAndPlayTimeDecide) {
    struct Case {
        AgeRange age;
        LocalTime now;
        double playedMinutes;
        int code;  // kPlayAllowed when allowed
    };
    const Case cases[] = {
        // Adults: any time, any amount.
        {AgeRange::Adult, Monday(3), 0, codes::kPlayAllowed},
        {AgeRange::Adult, Monday(23, 59), 900, codes::kPlayAllowed},
        // Without real-name verification nobody plays, in the allowed hours too.
        {AgeRange::Unverified, Monday(12), 0, codes::kNoRealName},
        // Minors: from 8:00 up to (not including) 22:00 ...
        {AgeRange::From8To15, Monday(7, 59), 0, codes::kOutsideHours},
        {AgeRange::From8To15, Monday(8), 0, codes::kPlayAllowed},
        {AgeRange::From16To17, Monday(21, 59), 0, codes::kPlayAllowed},
        {AgeRange::From16To17, Monday(22), 0, codes::kOutsideHours},
        {AgeRange::Under8, Monday(0, 30), 0, codes::kOutsideHours},
        // ... for 90 minutes on a school day ...
        {AgeRange::Under8, Monday(15), 89.9, codes::kPlayAllowed},
        {AgeRange::Under8, Monday(15), 90, codes::kDailyLimit},
        {AgeRange::From8To15, Monday(15), 150, codes::kDailyLimit},
        // ... and 180 on Saturday and Sunday.
        {AgeRange::From8To15, Saturday(15), 150, codes::kPlayAllowed},
        {AgeRange::From8To15, Saturday(15), 180, codes::kDailyLimit},
        // Outside the hours wins over a used-up day.
        {AgeRange::From16To17, Saturday(23), 500, codes::kOutsideHours},
    };
    const AntiAddictionRules rules;
    for (const Case& c : cases) {
        // Names the failing row, which the shared assertions below would not show.
        SCOPED_TRACE(std::string(AgeRangeName(c.age)) + " at " + std::to_string(c.now.SecondOfDay() / 3600) +
                     " h, played " + std::to_string(c.playedMinutes) + " min");
        // The table counts in minutes and Evaluate in seconds: 89.9 minutes become 5394, just
        // under the 5400 of a school day, while 90 minutes reach the limit and are refused.
        const AntiAddictionVerdict v = rules.Evaluate(c.age, c.now, c.playedMinutes * 60);
        EXPECT_EQ(v.code, c.code);
        EXPECT_EQ(v.allowed, c.code == codes::kPlayAllowed);
    }
}

TEST(AntiAddictionRules, TimeLeftIsTheSmallerOfTheDayAndTheHoursAndTheMessageSaysIt) {
    const AntiAddictionRules rules;
    const auto early = rules.Evaluate(AgeRange::From8To15, Monday(10), 30 * 60);
    EXPECT_DOUBLE_EQ(early.seconds_left, 60 * 60);
    EXPECT_EQ(rules.Message(early), "未成年帐号，今日还可游戏 60 分钟");
    const auto late = rules.Evaluate(AgeRange::From8To15, Monday(21, 40), 0);
    EXPECT_DOUBLE_EQ(late.seconds_left, 20 * 60);
    const auto adult = rules.Evaluate(AgeRange::Adult, Monday(10), 0);
    EXPECT_LT(adult.seconds_left, 0);
    EXPECT_EQ(rules.Message(adult), "成年帐号，游戏时长不受限制");
    EXPECT_EQ(rules.Message(rules.Evaluate(AgeRange::Under8, Monday(23), 0)),
              "未成年人仅可在 8:00 至 22:00 进行游戏，请在允许的时段再来");
}

TEST(LocalTime, ReadsLocalTimesAndDatesAndRefusesTheRest) {
    const auto t = LocalTime::Parse("2024-05-06T21:30");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->DateText(), "2024-05-06");
    EXPECT_DOUBLE_EQ(t->SecondOfDay(), 21 * 3600 + 30 * 60);
    // Weekdays count from Monday as 1; the Saturday below is 6.
    EXPECT_EQ(t->Weekday(), 1);
    // A space may stand in for the T, and seconds are optional.
    EXPECT_EQ(LocalTime::Parse("2024-05-11 08:00:05")->Weekday(), 6);
    EXPECT_DOUBLE_EQ(LocalTime::Parse("2024-05-11 08:00:05")->SecondOfDay(), 8 * 3600 + 5);
    // A parsed date and the day of a parsed time are the same kind of value, so the two can be
    // compared directly.
    EXPECT_EQ(LocalTime::ParseDate("2024-05-06"), t->Day());
    // One fault each: nothing at all, no time, a day February lacks, hour 24, minute 60, a zone
    // suffix, a short year, missing leading zeros, and a letter among the digits.
    for (const char* bad : {"", "2024-05-06", "2024-02-30T10:00", "2024-05-06T24:00", "2024-05-06T10:60",
                            "2024-05-06T10:00Z", "24-05-06T10:00", "2024-5-6T10:00", "2024-05-06T1a:00"})
        EXPECT_FALSE(LocalTime::Parse(bad)) << bad;
    EXPECT_FALSE(LocalTime::ParseDate("2024-13-01"));
    // Before 1970 days still start at midnight.
    EXPECT_DOUBLE_EQ(LocalTime::FromCivil(1969, 12, 31, 23).SecondOfDay(), 23 * 3600);
}

}  // namespace
}  // namespace qv::taptap
