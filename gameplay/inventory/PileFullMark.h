#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class InventoryManager;
class Transform;
template <class T>
class TypeBuilder;

// A "MAX" mark floating over an actor's pile while the pile is full, so the player sees why nothing more
// is taken. The mark sits a little above the pile's top layer, which follows carrying upgrades.
class PileFullMark : public Component {
  public:
    const char* TypeName() const override { return "PileFullMark"; }

    void Configure(InventoryManager* inventory, Transform* mark);
    bool Shown() const;

    void OnCreate() override;
    void OnLateUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PileFullMark>& b);

    Ref<InventoryManager> _inventory;
    Ref<Transform> _mark;
    // Height of the mark above the top layer of the pile.
    float _gap = 0.5f;
};

}  // namespace qv
