/*
 * Takes the object's local scale once, at creation, as its rest size.
 */
#include "gameplay/tweenfeedbacks/EffectParticle.h"

#include "engine/core/Transform.h"

namespace qv {

void EffectParticle::OnCreate() {
    _restScale = transform()->LocalScale();
}

}  // namespace qv
