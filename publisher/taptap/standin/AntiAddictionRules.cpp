#include "publisher/taptap/standin/AntiAddictionRules.h"

#include <algorithm>
#include <cmath>

#include "publisher/taptap/standin/StandInCodes.h"

namespace qv::taptap {

int AntiAddictionRules::DailyMinutes(const LocalTime& now) const {
    const int weekday = now.Weekday();
    return weekday == 0 || weekday == 6 ? rest_day_minutes : school_day_minutes;
}

AntiAddictionVerdict AntiAddictionRules::Evaluate(AgeRange age, const LocalTime& now,
                                                  double playedToday) const {
    if (age == AgeRange::Adult) return {true, StandInCodes::kPlayAllowed, -1};
    if (age == AgeRange::Unverified) return {false, StandInCodes::kNoRealName, 0};
    const double second = now.SecondOfDay();
    const double from = play_from_hour * 3600.0, until = play_until_hour * 3600.0;
    if (second < from || second >= until) return {false, StandInCodes::kOutsideHours, 0};
    const double left = DailyMinutes(now) * 60.0 - playedToday;
    if (left <= 0) return {false, StandInCodes::kDailyLimit, 0};
    return {true, StandInCodes::kPlayAllowed, std::min(left, until - second)};
}

std::string AntiAddictionRules::Message(const AntiAddictionVerdict& verdict) const {
    switch (verdict.code) {
        case StandInCodes::kOutsideHours:
            return "未成年人仅可在 " + std::to_string(play_from_hour) + ":00 至 " +
                   std::to_string(play_until_hour) + ":00 进行游戏，请在允许的时段再来";
        case StandInCodes::kDailyLimit:
            return "今日游戏时长已用完，请明天再来";
        case StandInCodes::kNoRealName:
            return "该帐号尚未完成实名认证，无法进入游戏";
        default:
            if (verdict.seconds_left < 0) return "成年帐号，游戏时长不受限制";
            return "未成年帐号，今日还可游戏 " +
                   std::to_string(static_cast<int>(std::ceil(verdict.seconds_left / 60.0))) + " 分钟";
    }
}

}  // namespace qv::taptap
