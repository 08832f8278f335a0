#pragma once
#include <cstdint>

#include "battle/units/IDoDamage.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class Animator;
class SoliderData;

// Health, team, target and death notification of a battle unit or of the house. Team 1 attacks and falls
// back on the house. References to other models read as none once their object is gone.
class CharacterModel : public Component, public IDoDamage {
  public:
    const char* TypeName() const override { return "CharacterModel"; }

    SoliderData* model = nullptr;
    Ref<Animator> animator;
    int32_t team = 0;
    Ref<CharacterModel> target;
    float healthy = 0.f;
    // Raised every time the health is driven to zero.
    Event<> onDie;
    // Raised by every blow taken (before onDie), and once when the unit falls from above zero to zero.
    Event<> onHit;
    Event<> onFell;

    // The hit unit turns on source; true when this hit drove the health to zero (every such hit, also
    // on a unit already at zero).
    bool GetHit(int Damage, CharacterModel* source) override;
    bool IsDead() const override { return healthy <= 0.f; }
    void GoDead();

    void OnCreate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<CharacterModel>& b);
    void Fall();
};

}  // namespace qv
