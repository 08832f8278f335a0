#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class PickableSpawner;

// Scales its object's height with the spawner's progress toward the next item: a crop that grows
// from stubble and is cut when the item is made.
class GrowWithSpawner : public Component {
  public:
    const char* TypeName() const override { return "GrowWithSpawner"; }
    static void Reflect(TypeBuilder<GrowWithSpawner>& b);

    void SetSpawner(PickableSpawner* s) { _spawner.Reset(s); }

    void OnCreate() override;
    void OnUpdate() override;

  private:
    Ref<PickableSpawner> _spawner;
    float _stubble = 0.2f;  // height just after cutting, of the full height
    float _height = -1.f;
};

}  // namespace qv
