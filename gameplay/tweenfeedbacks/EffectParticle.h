#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace qv {

// A small pooled piece of an effect: a chip off a tree or a rock, a coin of a sale's burst, a puff of
// dust. It keeps the scale its template gave it, so each throw starts from that size again.
class EffectParticle final : public Component {
  public:
    const char* TypeName() const override { return "EffectParticle"; }
    void OnCreate() override;
    Vec3 RestScale() const { return _restScale; }

  private:
    Vec3 _restScale{1.f};
};

}  // namespace qv
