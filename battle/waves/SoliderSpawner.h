#pragma once
#include "engine/core/Component.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// Puts one soldier on the field per SpawnOne, at spawn_pos; the scene binds SpawnOne to a control.
class SoliderSpawner : public Component {
  public:
    const char* TypeName() const override { return "SoliderSpawner"; }

    Ref<Transform> spawn_pos;
    PrefabRef<> solider;

    void SpawnOne();

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SoliderSpawner>& b);
};

}  // namespace qv
