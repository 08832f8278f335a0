#pragma once
#include <cstdint>

namespace qv {

// The standard easing curves. Back and Elastic take a parameter (SetEase's overshoot): Back's overshoot
// (default 1.70158), Elastic's amplitude (default 1, at least 1); Elastic also takes a period.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Passed as an ease parameter, selects the curve's own default.
inline constexpr float kDefaultEaseParam = -1.f;

}  // namespace qv
