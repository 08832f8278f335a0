#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace qv {

class PickableDefinition;
template <class T>
class TypeBuilder;

// An item instance, on every item's template. Items belong to their kind's pool: whoever is done with
// one hands it back with ReleaseToPool, never destroys it.
class Pickable : public Component {
  public:
    const char* TypeName() const override { return "Pickable"; }
    void OnCreate() override;
    void OnEnable() override { ++_activations; }

    PickableDefinition* Definition() const { return _definition; }
    void SetDefinition(PickableDefinition* definition) { _definition = definition; }
    int32_t SellValue() const;
    Vec3 DefaultLocalScale() const { return _defaultLocalScale; }
    // How many times the item has come into use (each take from its pool enables it). A holder that
    // notes this when it receives the item can later tell whether the item is still the one it was
    // given, or has been back in its pool since and may now be someone else's.
    uint32_t Activations() const { return _activations; }

    // Back to full size, every tween on the item killed without its completion, then into the pool.
    // Also used directly as a tween's completion action.
    void ReleaseToPool();

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<Pickable>& b);

    PickableDefinition* _definition = nullptr;
    Vec3 _defaultLocalScale{1.f};
    uint32_t _activations = 0;
};

}  // namespace qv
