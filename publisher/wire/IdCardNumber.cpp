/*
 * Checks an 18-character identity number in stages, each relying on the one before: length,
 * characters, birth date, then check character. The first failing stage decides the Verdict, which
 * Message turns into text. The caller passes in today's date, and LocalToday supplies it from the
 * machine's clock.
 */
#include "publisher/wire/IdCardNumber.h"

#include <ctime>

namespace Velmet::wire {
namespace {

bool AllDigits(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int Number(std::string_view digits) {
    int n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

char IdCardNumber::CheckCharacter(std::string_view first17) {
    // Weight of position i is 2^(17 - i) mod 11; the check character makes the weighted sum 1 mod 11.
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kCheck[] = "10X98765432";
    int sum = 0;
    // Stops at 17, so Check can pass all 18 characters. The input must be digits, which Check has
    // tested by then. A 1 followed by sixteen zeros sums to 7 and gives '5'; 7 + 5 = 12, which is
    // 1 mod 11.
    for (size_t i = 0; i < 17 && i < first17.size(); ++i) sum += (first17[i] - '0') * kWeights[i];
    return kCheck[sum % 11];
}

IdCardNumber::Verdict IdCardNumber::Check(std::string_view number, std::chrono::year_month_day today) {
    using namespace std::chrono;
    if (number.size() != 18) return Verdict::WrongLength;
    const char last = number[17];
    if (!AllDigits(number.substr(0, 17)) || !((last >= '0' && last <= '9') || last == 'X' || last == 'x'))
        return Verdict::BadCharacters;
    const year_month_day birth{year(Number(number.substr(6, 4))),
                               month(static_cast<unsigned>(Number(number.substr(10, 2)))),
                               day(static_cast<unsigned>(Number(number.substr(12, 2))))};
    // ok() refuses dates such as 20230230 and must come first, because converting an impossible
    // month to sys_days gives an unspecified value. A birth date equal to today passes.
    if (!birth.ok() || birth.year() < year(1900) || sys_days(birth) > sys_days(today))
        return Verdict::BadBirthDate;
    if (CheckCharacter(number) != (last == 'x' ? 'X' : last)) return Verdict::BadCheckDigit;
    return Verdict::Valid;
}

std::chrono::year_month_day IdCardNumber::LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
    return std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

std::string IdCardNumber::Normalized(std::string_view number) {
    std::string out(number);
    if (!out.empty() && out.back() == 'x') out.back() = 'X';
    return out;
}

const char* IdCardNumber::Message(Verdict verdict) {
    switch (verdict) {
        case Verdict::Valid:
            return "";
        case Verdict::WrongLength:
            return "身份证号码应为18位";
        case Verdict::BadCharacters:
            return "身份证号码只能包含数字和末位的X";
        case Verdict::BadBirthDate:
            return "身份证号码中的出生日期有误";
        case Verdict::BadCheckDigit:
            return "身份证号码校验位有误";
    }
    return "身份证号码有误";
}

}  // namespace Velmet::wire
