#pragma once
#include "gameplay/data/database/IndexLookup.h"
#include "gameplay/gathering/GatheringToolDefinition.h"

namespace qv {

// The gathering tools the player owns, from the saved list of their database indices.
// Asset menu: "QuorviaEngine/Data/GatheringToolDefinitionLookup".
class GatheringToolDefinitionLookup : public IndexLookup<GatheringToolDefinition> {
  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<GatheringToolDefinitionLookup>& b) {
        b.Base<IndexLookup<GatheringToolDefinition>>();
    }
};

}  // namespace qv
