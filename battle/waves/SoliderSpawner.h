#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// Puts one soldier on the field per SpawnOne, at spawn_pos; the scene binds SpawnOne to a control. In a
// battle with a GameManager a soldier costs price in battle gold and counts against the unit cap: a call
// that cannot be paid or would pass the cap sends nobody.
class SoliderSpawner : public Component {
  public:
    const char* TypeName() const override { return "SoliderSpawner"; }

    Ref<Transform> spawn_pos;
    PrefabRef<> solider;
    int32_t price = 0;

    void SpawnOne();

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SoliderSpawner>& b);
};

}  // namespace qv
