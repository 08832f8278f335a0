#pragma once

namespace qv {

class Pickable;
class PickableDefinition;
class Transform;

// A building that hands its products out through a feeding zone, one at a time.
class IPickableProvider {
  public:
    virtual ~IPickableProvider() = default;

    // Called once by the feeding zone when it is created, with the zone's own transform: the provider
    // piles its products on the zone.
    virtual void SetStockpilePoint(Transform* stockpilePoint) = 0;
    // The kind handed out; the zone asks the inventory whether it can take one.
    virtual PickableDefinition* ProductType() const = 0;
    // Seconds between two hand-overs; the zone reads it once, when it is created.
    virtual float InventoryFeedingInterval() const = 0;
    // Removes one item from the pile and gives it to the zone, or null when the pile is empty.
    virtual Pickable* GetProduct() = 0;
};

}  // namespace qv
