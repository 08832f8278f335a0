#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace Velmet::wire {

// The resident identity-card number: 18 characters, a six-digit region, the birth date as YYYYMMDD, a
// three-digit sequence and a check character ('0'-'9' or 'X') computed with ISO 7064 MOD 11-2 over the
// first 17 digits.
class IdCardNumber {
  public:
    enum class Verdict { Valid, WrongLength, BadCharacters, BadBirthDate, BadCheckDigit };

    // `today` bounds the birth date (no one is born in the future or before 1900).
    static Verdict Check(std::string_view number, std::chrono::year_month_day today);
    // Today's date on this machine's local clock.
    static std::chrono::year_month_day LocalToday();
    // The check character of 17 digits.
    static char CheckCharacter(std::string_view first17);
    // The number as it is hashed: a lower-case check character 'x' upper-cased.
    static std::string Normalized(std::string_view number);
    // The message shown to the player for a refused number (Chinese).
    static const char* Message(Verdict verdict);
};

}  // namespace Velmet::wire
