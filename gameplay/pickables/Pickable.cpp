/*
 * Hands an item back to its kind's pool at the size it was created with and with its tweens
 * stopped.
 */
#include "gameplay/pickables/Pickable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"

namespace qv {

void Pickable::Reflect(TypeBuilder<Pickable>& b) {
    b.Field("_definition", &Pickable::_definition);
}

void Pickable::OnCreate() {
    // ReleaseToPool restores this value, so it has to be taken before anything scales the item.
    _defaultLocalScale = transform()->LocalScale();
}

int32_t Pickable::SellValue() const {
    return _definition ? _definition->SellValue() : 0;
}

void Pickable::ReleaseToPool() {
    transform()->SetLocalScale(_defaultLocalScale);
    // A tween left running could go on changing the item while it waits or after it is taken
    // again.
    Tween::KillAll(transform());
    PickablePool* pool = _definition ? _definition->Pool() : nullptr;
    if (!pool) {
        // Nowhere to go: hide it rather than leave a stray item in play.
        Log::Error("Pickable has no definition with a pool to return to.", this);
        gameObject()->SetActive(false);
        return;
    }
    pool->PutBackToPool(this);
}

}  // namespace qv
