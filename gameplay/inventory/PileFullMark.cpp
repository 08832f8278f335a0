/*
 * Polls the watched inventory in each late update, switches the mark's object to match whether the
 * pile is full, and keeps a shown mark above the stacking point. The object's own active flag is
 * the only record of that state, and Shown reads it back.
 */
#include "gameplay/inventory/PileFullMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "gameplay/inventory/InventoryManager.h"

namespace qv {

void PileFullMark::Reflect(TypeBuilder<PileFullMark>& b) {
    b.Field("_inventory", &PileFullMark::_inventory).Required();
    b.Field("_mark", &PileFullMark::_mark).Required();
    b.Field("_gap", &PileFullMark::_gap);
}

void PileFullMark::Configure(InventoryManager* inventory, Transform* mark) {
    _inventory.Reset(inventory);
    _mark.Reset(mark);
}

void PileFullMark::OnCreate() {
    if (!_inventory) Log::Error("PileFullMark has no _inventory to watch.", this);
    if (!_mark) Log::Error("PileFullMark has no _mark to show.", this);
    if (Transform* mark = _mark.get()) mark->gameObject()->SetActive(false);
}

bool PileFullMark::Shown() const {
    const Transform* mark = _mark.get();
    return mark && mark->gameObject()->ActiveSelf();
}

void PileFullMark::OnLateUpdate() {
    InventoryManager* inventory = _inventory.get();
    Transform* mark = _mark.get();
    if (!inventory || !mark) return;
    const InventoryVisible& pile = inventory->Visible();
    // An empty pile with a capacity of 0 also counts as full (0 >= 0), so the count test keeps the
    // mark hidden there.
    const bool full = pile.Count() > 0 && pile.IsCapacityFull();
    if (mark->gameObject()->ActiveSelf() != full) mark->gameObject()->SetActive(full);
    if (!full || !pile.StackingPoint()) return;
    const RowColumnHeight& layout = pile.Layout();
    // Measured from the layout, not the items: 4 layers of 0.25 give 1.0, and a _gap of 0.5 puts
    // the mark 1.5 above the stacking point.
    const float top = static_cast<float>(layout.HeightCount) * layout.HeightOffset;
    mark->SetPosition(pile.StackingPoint()->Position() + Vec3(0.f, top + _gap, 0.f));
}

}  // namespace qv
