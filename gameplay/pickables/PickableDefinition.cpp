/*
 * Registers the fields of an item kind for reflection. The class offers getters but no setters, so
 * the values are filled in through this registration, and a field missing here would keep its
 * default.
 */
#include "gameplay/pickables/PickableDefinition.h"

#include "engine/core/Reflection.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/pools/PickablePool.h"

namespace qv {

void PickableDefinition::Reflect(TypeBuilder<PickableDefinition>& b) {
    b.Field("_pool", &PickableDefinition::_pool);
    b.Field("_variable", &PickableDefinition::_variable);
    b.Field("_visible", &PickableDefinition::_visible);
    b.Field("_sellable", &PickableDefinition::_sellable);
    b.Field("_sellValue", &PickableDefinition::_sellValue);
    b.Field("_hasSprite", &PickableDefinition::_hasSprite);
    b.Field("_sprite", &PickableDefinition::_sprite);
}

}  // namespace qv
