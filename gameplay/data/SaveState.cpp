/*
 * Compares two saved states and names their kinds for messages.
 */
#include "gameplay/data/SaveState.h"

namespace qv {

bool SaveState::SameAs(const SaveState& other) const {
    if (GetKind() != other.GetKind()) return false;
    // The kinds match by now, so the other state's pointer is not null either.
    if (const int32_t* v = AsInt()) return *v == *other.AsInt();
    if (const IntListPtr* l = AsIntList()) return **l == **other.AsIntList();
    // Compares addresses, not trees: two equal trees read separately count as different.
    if (const SaveNode* n = AsUnknown()) return n == other.AsUnknown();
    return true;
}

const char* KindName(SaveState::Kind kind) {
    switch (kind) {
        case SaveState::Kind::Absent:
            return "no state";
        case SaveState::Kind::Int:
            return "a 32-bit integer";
        case SaveState::Kind::IntList:
            return "a list of 32-bit integers";
        case SaveState::Kind::Unknown:
            return "a state of a type this version of the game does not know";
    }
    return "?";
}

}  // namespace qv
