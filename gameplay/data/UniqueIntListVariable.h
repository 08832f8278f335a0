#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "gameplay/data/Saveable.h"

namespace qv {

// A persistent list of distinct 32-bit integers, such as the database indices of owned tools.
// Asset menu: "QuorviaEngine/Data/UniqueIntListVariable". The runtime list is always a copy, so the
// initial list and a list read from the save file are never changed through it.
class UniqueIntListVariable : public Saveable<IntListPtr> {
  public:
    UniqueIntListVariable();

    // An absent state means the initial list; anything but a list throws InvalidCastError.
    void RestoreState(const SaveState& state) override;

    bool Contains(int32_t element) const;
    // A duplicate is logged and changes nothing.
    void AddElement(int32_t element);
    // Replaces the element at index; throws std::out_of_range for an index outside the list.
    void AddElementAt(int index, int32_t element);
    // Ascending order, without an event.
    void Sort();
    // A repair: removes the elements for which drop holds, without ValueChanged (it is made while the
    // list's change is being handled) but with Repaired; returns how many went.
    size_t RemoveElementsWhere(const std::function<bool(int32_t)>& drop);

  private:
    IntList& Runtime();

    friend struct TypeAccess;
    static void Reflect(TypeBuilder<UniqueIntListVariable>& b) { b.Base<Saveable<IntListPtr>>(); }
};

}  // namespace qv
