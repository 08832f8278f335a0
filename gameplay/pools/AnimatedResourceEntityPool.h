/*
 * Fixes the generic object pool to one element type; the recycling itself is all inherited.
 */
#pragma once
#include "gameplay/economy/AnimatedResourceEntity.h"
#include "gameplay/pools/ObjectPool.h"

namespace qv {

// Flying counter images. Asset menu: "QuorviaEngine/Pools/AnimatedResourceEntityPool".
class AnimatedResourceEntityPool : public ObjectPool<AnimatedResourceEntity> {
  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<AnimatedResourceEntityPool>& b) {
        // Brings in the MaxSize and Behaviour fields that the base registers.
        b.Base<ObjectPool<AnimatedResourceEntity>>();
    }
};

}  // namespace qv
