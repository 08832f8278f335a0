/*
 * Keeps a list of integers that refuses to add one twice. The list is null until RestoreState
 * gives it a fresh copy of the saved or initial list. Edits change that copy in place and raise
 * their events afterwards, so handlers see the finished list.
 */
#include "gameplay/data/UniqueIntListVariable.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "gameplay/data/InvalidCastError.h"

namespace qv {

UniqueIntListVariable::UniqueIntListVariable() {
    // With a null list here GetDefaultValue would give an absent state, which RestoreState
    // rejects.
    _initialValue = std::make_shared<IntList>();
}

void UniqueIntListVariable::RestoreState(const SaveState& state) {
    const SaveState fallback = state.IsAbsent() ? GetDefaultValue() : SaveState();
    const SaveState& s = state.IsAbsent() ? fallback : state;
    const IntListPtr* list = s.AsIntList();
    if (!list)
        throw InvalidCastError("UniqueIntListVariable '" + AssetName() + "' cannot take " +
                               KindName(s.GetKind()));
    SetRuntimeValue(std::make_shared<IntList>(**list));
}

bool UniqueIntListVariable::Contains(int32_t element) const {
    return _runtimeValue &&
           std::find(_runtimeValue->begin(), _runtimeValue->end(), element) != _runtimeValue->end();
}

void UniqueIntListVariable::AddElement(int32_t element) {
    if (Contains(element)) {
        Log::Error("you are trying to add element " + std::to_string(element) + " twice into the " +
                       AssetName() + " list",
                   this);
        return;
    }
    Runtime().push_back(element);
    OnValueChanged(_runtimeValue);
}

void UniqueIntListVariable::AddElementAt(int index, int32_t element) {
    // Checked before the index, so a duplicate is only logged even when the index is outside the
    // list.
    if (Contains(element)) {
        Log::Error("you are trying to add " + std::to_string(element) + " element twice into the list", this);
        return;
    }
    IntList& list = Runtime();
    // With three elements, 0 to 2 pass and 3 throws: this cannot append.
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw std::out_of_range("UniqueIntListVariable '" + AssetName() + "': index " +
                                std::to_string(index) + " is outside the list of " +
                                std::to_string(list.size()));
    list[static_cast<size_t>(index)] = element;
    OnValueChanged(_runtimeValue);
}

void UniqueIntListVariable::Sort() {
    // A list already in order counts as no change.
    if (!_runtimeValue || std::is_sorted(_runtimeValue->begin(), _runtimeValue->end())) return;
    std::sort(_runtimeValue->begin(), _runtimeValue->end());
    OnStateChanged();
}

size_t UniqueIntListVariable::RemoveElementsWhere(const std::function<bool(int32_t)>& drop) {
    if (!_runtimeValue) return 0;
    const size_t removed = std::erase_if(*_runtimeValue, drop);
    // Raises StateChanged, then Repaired. ValueChanged would send IndexLookup, which calls this
    // from Rebuild, into another Rebuild.
    if (removed > 0) OnRepaired();
    return removed;
}

// Contains takes a null list as empty, so an add before the restore gets past it and throws here.
IntList& UniqueIntListVariable::Runtime() {
    if (!_runtimeValue)
        throw std::logic_error("UniqueIntListVariable '" + AssetName() +
                               "' has no list before the save is restored");
    return *_runtimeValue;
}

}  // namespace qv
