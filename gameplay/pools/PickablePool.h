#pragma once
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pools/ObjectPool.h"

namespace qv {

class PickableDefinition;

// The pool of one item kind. Asset menu: "QuorviaEngine/Pools/PickablePool".
class PickablePool : public ObjectPool<Pickable> {
  public:
    // The kind that the template's Pickable names, so that pools can be registered under their kind.
    // Read from the template once and kept; null (and logged) without a template.
    qv::PickableDefinition* PickableDefinition() const;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PickablePool>& b) { b.Base<ObjectPool<Pickable>>(); }

    mutable qv::PickableDefinition* _templateDefinition = nullptr;
    mutable bool _templateRead = false;
};

}  // namespace qv
