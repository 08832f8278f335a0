#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class LevelGenerator;

// A way out of a generated level, on an object with a trigger volume. The player stepping in removes
// the level; through the end portal (_shouldTeleport) the player is also put back at the world origin,
// while the back portal leaves the player where they stand.
class Portal : public Component {
  public:
    const char* TypeName() const override { return "Portal"; }

    void Initialize(LevelGenerator* blg, bool shouldTeleport);
    LevelGenerator* GetLevelGenerator() const { return _levelGenerator; }
    bool ShouldTeleport() const { return _shouldTeleport; }

    void OnTriggerEnter(Collider& other) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<Portal>& b);

    LevelGenerator* _levelGenerator = nullptr;
    bool _shouldTeleport = false;
};

}  // namespace qv
