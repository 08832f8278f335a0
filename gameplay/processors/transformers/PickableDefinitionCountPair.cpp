/*
 * Binds the kind and the count of a pair to their stored names, so that rulesets can list such
 * pairs.
 */
#include "gameplay/processors/transformers/PickableDefinitionCountPair.h"

#include "engine/core/Reflection.h"
#include "gameplay/pickables/PickableDefinition.h"

namespace qv {

void PickableDefinitionCountPair::Reflect(TypeBuilder<PickableDefinitionCountPair>& b) {
    b.Field("PickableDefinition", &PickableDefinitionCountPair::PickableDefinition);
    b.Field("Count", &PickableDefinitionCountPair::Count);
}

}  // namespace qv
