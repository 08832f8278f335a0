#pragma once
#include "gameplay/data/database/ObjectDatabase.h"
#include "gameplay/gathering/GatheringToolDefinition.h"

namespace qv {

// Every gathering tool of the game, numbered by position.
// Asset menu: "QuorviaEngine/Data/Database/GatheringToolDatabase".
class GatheringToolDatabase : public ObjectDatabase<GatheringToolDefinition> {
  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<GatheringToolDatabase>& b) {
        b.Base<ObjectDatabase<GatheringToolDefinition>>();
    }
};

}  // namespace qv
