/*
 * Restores the counter from a saved state, or from its default when that state is absent.
 */
#include "gameplay/data/IntVariable.h"

#include <string>

#include "gameplay/data/InvalidCastError.h"

namespace qv {

void IntVariable::RestoreState(const SaveState& state) {
    // Kept in a named local because s refers to it until the value is set.
    const SaveState fallback = state.IsAbsent() ? GetDefaultValue() : SaveState();
    const SaveState& s = state.IsAbsent() ? fallback : state;
    const int32_t* value = s.AsInt();
    if (!value)
        throw InvalidCastError("IntVariable '" + AssetName() + "' cannot take " + KindName(s.GetKind()));
    SetRuntimeValue(*value);
}

}  // namespace qv
