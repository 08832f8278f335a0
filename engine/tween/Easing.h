#pragma once
#include "engine/tween/Ease.h"

namespace qv {

// Pure easing functions: progress t in [0, 1] to eased progress (0 at 0, 1 at 1; Back and Elastic leave
// [0, 1] in between).
class Easing {
  public:
    // overshoot: Back's overshoot or Elastic's amplitude; period: Elastic's period (<= 0: default).
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultEaseParam, float period = 0.f);
    static const char* Name(Ease ease);
};

}  // namespace qv
