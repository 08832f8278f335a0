#pragma once
#include "gameplay/helpers/RowColumnHeight.h"
#include "gameplay/inventory/InventoryBase.h"

namespace qv {

// The pile on the actor's back: items sit in the slots of a row-column-height layout under the
// stacking point and follow the actor. Full at the layout's capacity.
class InventoryVisible final : public InventoryBase {
  public:
    // Seconds that the items above a taken one need to slide down a slot.
    static constexpr float kSlideDuration = 0.1f;

    const RowColumnHeight& Layout() const { return _rowColumnHeight; }
    void SetLayout(const RowColumnHeight& layout) { _rowColumnHeight = layout; }

    bool IsCapacityFull() const override;
    void Validate(const Object* owner) override;

  protected:
    void MovePickable(Pickable* pickable) override;
    void OnPickableRemoving(Pickable* pickable) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<InventoryVisible>& b);

    RowColumnHeight _rowColumnHeight;
};

}  // namespace qv
