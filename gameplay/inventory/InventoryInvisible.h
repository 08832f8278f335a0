#pragma once
#include <cstdint>

#include "gameplay/inventory/InventoryBase.h"

namespace qv {

// The invisible store: items fly into the stacking point, vanish there and are only counted. Full at
// _capacity items.
class InventoryInvisible final : public InventoryBase {
  public:
    int32_t Capacity() const { return _capacity; }
    void SetCapacity(int32_t capacity) { _capacity = capacity; }

    bool IsCapacityFull() const override { return Count() >= _capacity; }

  protected:
    void MovePickable(Pickable* pickable) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<InventoryInvisible>& b);

    int32_t _capacity = 100;
};

}  // namespace qv
