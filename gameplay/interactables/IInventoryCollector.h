#pragma once
#include <cstddef>
#include <span>

namespace qv {

class Pickable;
class PickableDefinition;

// A building that takes items out of the inventories in its collecting zone, one at a time.
class IInventoryCollector {
  public:
    // Room in the zone's buffer: at most this many kinds are asked for at once.
    static constexpr size_t kMaxRequiredKinds = 10;

    virtual ~IInventoryCollector() = default;

    // Writes the kinds wanted right now into results, in priority order, and returns how many; 0 when
    // nothing is wanted at the moment.
    virtual int GetRequiredPickableDefinition(std::span<PickableDefinition*> results) = 0;
    // An item just taken out of an inventory: active, free of any parent, where it last stood. The
    // collector owns it from now on.
    virtual void CollectFromInventory(Pickable* pickable) = 0;
    // Seconds between two takes; the zone reads it once, when it is created.
    virtual float CollectingFromInventoryInterval() const = 0;
};

}  // namespace qv
