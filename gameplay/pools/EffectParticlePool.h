#pragma once
#include "gameplay/pools/ObjectPool.h"
#include "gameplay/tweenfeedbacks/EffectParticle.h"

namespace qv {

// The pieces of one kind of effect. Asset menu: "QuorviaEngine/Pools/EffectParticlePool".
class EffectParticlePool : public ObjectPool<EffectParticle> {
  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<EffectParticlePool>& b) { b.Base<ObjectPool<EffectParticle>>(); }
};

}  // namespace qv
