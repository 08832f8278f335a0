/*
 * Restores a counter from a saved state, falling back to its default when the state is absent and
 * throwing when it holds another kind.
 */
#include "gameplay/data/IntVariable.h"

#include <string>

#include "engine/core/Log.h"
#include "gameplay/data/InvalidCastError.h"

namespace qv {

void IntVariable::RestoreState(const SaveState& state) {
    const SaveState fallback = state.IsAbsent() ? GetDefaultValue() : SaveState();
    const SaveState& s = state.IsAbsent() ? fallback : state;
    const int32_t* value = s.AsInt();
    if (!value)
        throw InvalidCastError("IntVariable '" + AssetName() + "' cannot take " + KindName(s.GetKind()));
    // The minimum applies to saved values only: with a minimum of 0, a saved -5 becomes 0, but a
    // default of -5 stays.
    if (!state.IsAbsent() && *value < _minimum) {
        Log::Warning("The saved value " + std::to_string(*value) + " of '" + AssetName() +
                         "' is below its minimum " + std::to_string(_minimum) + "; it is set to " +
                         std::to_string(_minimum) + ".",
                     this);
        SetRuntimeValue(_minimum);
        return;
    }
    SetRuntimeValue(*value);
}

}  // namespace qv
