#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace qv {

class Pickable;
class PickableDefinition;
template <class T>
class TypeBuilder;

// One part of an actor's inventory: the items it carries, newest last, as children of its stacking
// point. It owns the list, not the items (they are pool objects on their way from pile to pile).
// Configured together with its InventoryManager.
class InventoryBase {
  public:
    virtual ~InventoryBase() = default;

    Transform* StackingPoint() const { return _stackingPoint.get(); }
    void SetStackingPoint(Transform* point) { _stackingPoint.Reset(point); }
    float PickUpDuration() const { return _pickUpDuration; }
    void SetPickUpDuration(float seconds) { _pickUpDuration = seconds; }
    Ease PickUpEase() const { return _pickUpEase; }
    void SetPickUpEase(Ease ease) { _pickUpEase = ease; }

    // Items still moving onto the carrier count already.
    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    bool CanTakePickable() const { return !IsCapacityFull(); }
    virtual bool IsCapacityFull() const = 0;
    // The carried items in the order they were added; the newest is last.
    const std::vector<Ref<Pickable>>& Pickables() const;
    // The item in the given slot (0: the oldest), or null.
    Pickable* At(int index) const;

    // Does not check the capacity: a full part simply grows past it. Throws std::invalid_argument for
    // no item or one that is already carried here.
    void AddPickable(Pickable* p);
    // Takes out this very item: detached from the carrier where it stands, active, its motion stopped.
    // Throws std::invalid_argument for an item that is not carried here.
    void TakePickable(Pickable* pickable);
    // The newest carried item of the kind, or false and null.
    bool TryTakePickable(const PickableDefinition* definition, Pickable*& pickable);
    // One uniform draw among the carried items; true only when the drawn one is sellable.
    bool TakeRandomSellablePickable(Pickable*& pickable);
    bool ContainsPickable(const PickableDefinition* definition) const;

    Event<PickableDefinition*> PickableAdded;
    Event<PickableDefinition*> PickableRemoved;

    // Repairs configured values that the editor would not allow, logging each against the owner.
    virtual void Validate(const Object* /*owner*/) {}

  protected:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<InventoryBase>& b);

    // Starts the item's move onto the carrier; its slot is the current Count.
    virtual void MovePickable(Pickable* pickable) = 0;
    virtual void OnPickableRemoving(Pickable* /*pickable*/) {}
    int IndexOf(const Pickable* pickable) const;

  private:
    // Drops entries whose item was destroyed under the carrier's feet.
    void ForgetDead() const;

    Ref<Transform> _stackingPoint;
    float _pickUpDuration = 0.3f;
    Ease _pickUpEase = Ease::OutCubic;
    mutable std::vector<Ref<Pickable>> _pickables;
};

}  // namespace qv
