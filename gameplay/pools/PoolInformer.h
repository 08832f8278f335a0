#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qv {

// Scene sentinel of an object pool: it goes away with its scene, and so do the pool's idle objects.
class PoolInformer final : public Component {
  public:
    const char* TypeName() const override { return "PoolInformer"; }
    void OnDestroy() override { Destroyed.Raise(); }

    Event<> Destroyed;
};

}  // namespace qv
