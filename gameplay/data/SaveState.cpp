/*
 * Puts the kind of a saved value into words for error messages, as in "cannot take a 32-bit
 * integer".
 */
#include "gameplay/data/SaveState.h"

namespace qv {

const char* KindName(SaveState::Kind kind) {
    switch (kind) {
        case SaveState::Kind::Absent:
            return "no state";
        case SaveState::Kind::Int:
            return "a 32-bit integer";
        case SaveState::Kind::IntList:
            return "a list of 32-bit integers";
    }
    return "?";
}

}  // namespace qv
