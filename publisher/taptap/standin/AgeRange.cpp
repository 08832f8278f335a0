/*
 * Translates age ranges to the accounts file's names and back through one table, so that the two
 * directions cannot disagree; matching is exact, and a name in another case or with spaces around
 * it is not found.
 */
#include "publisher/taptap/standin/AgeRange.h"

#include <utility>

namespace qv::taptap {
namespace {

constexpr std::pair<AgeRange, const char*> kNames[] = {{AgeRange::Unverified, "unverified"},
                                                       {AgeRange::Under8, "0-7"},
                                                       {AgeRange::From8To15, "8-15"},
                                                       {AgeRange::From16To17, "16-17"},
                                                       {AgeRange::Adult, "18+"}};

}  // namespace

const char* AgeRangeName(AgeRange range) {
    for (const auto& [r, name] : kNames)
        if (r == range) return name;
    return "unverified";
}

std::optional<AgeRange> AgeRangeFromName(std::string_view name) {
    for (const auto& [r, n] : kNames)
        if (name == n) return r;
    return std::nullopt;
}

}  // namespace qv::taptap
