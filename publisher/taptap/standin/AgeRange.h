#pragma once
#include <optional>
#include <string_view>

namespace qv::taptap {

// An account's age range, as its real-name verification established it.
enum class AgeRange { Unverified, Under8, From8To15, From16To17, Adult };

// The names used in the accounts file: "unverified", "0-7", "8-15", "16-17", "18+".
const char* AgeRangeName(AgeRange range);
std::optional<AgeRange> AgeRangeFromName(std::string_view name);
inline bool IsMinor(AgeRange range) {
    return range == AgeRange::Under8 || range == AgeRange::From8To15 || range == AgeRange::From16To17;
}

}  // namespace qv::taptap
