/*
 * Builds a text by replacing each "{}" in a pattern with the next value.
 */
#include "battle/screens/BattleTexts.h"

namespace qv::battle_texts {

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(pattern.size() + 16);
    auto next = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Once the values run out, a further "{}" is copied as it stands; surplus values are
        // ignored.
        if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace qv::battle_texts
