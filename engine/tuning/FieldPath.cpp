/*
 * Prints a path for messages, with positions in brackets.
 */
#include "engine/tuning/FieldPath.h"

namespace qv {

std::string FieldPath::Text() const {
    std::string out;
    for (const Step& s : steps) {
        if (s.key.empty()) {
            out += '[';
            out += std::to_string(s.index);
            out += ']';
        } else {
            // The dot only separates: a leading key gets none, a key after ] does.
            if (!out.empty()) out += ".";
            out += s.key;
        }
    }
    return out;
}

}  // namespace qv
