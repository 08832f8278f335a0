/*
 * Maps an ease and a progress value to eased progress. EvaluateWith is the single dispatch, and
 * Evaluate wraps fixed parameters for it; the curves themselves are small stateless functions in
 * easing_detail. Many Out and InOut forms are built by mirroring or halving another curve, so a
 * change to one shape reaches its relatives. Progress is not clamped on entry, so callers keep t
 * in [0, 1].
 */
#pragma once
#include <cmath>

#include "engine/tween/Ease.h"

namespace qv {

// Pure easing functions: progress t in [0, 1] to eased progress (0 at 0, 1 at 1; Back and Elastic leave
// [0, 1] in between). Inline: every tween update evaluates one.
class Easing {
  public:
    // overshoot: Back's overshoot or Elastic's amplitude; period: Elastic's period (<= 0: default).
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultEaseParam, float period = 0.f);
    // The same with the parameters fetched by params() (returning {overshoot, period}) only by the curves
    // that read them, so a hot loop pays one dispatch and no loads for the others.
    template <class Params>
    static float EvaluateWith(Ease ease, float t, Params&& params);
    static const char* Name(Ease ease);
    // Back and Elastic read the overshoot and period; every other curve ignores them.
    static constexpr bool TakesParameters(Ease ease) {
        // Must list the same curves whose cases in EvaluateWith call params().
        switch (ease) {
            case Ease::InBack:
            case Ease::OutBack:
            case Ease::InOutBack:
            case Ease::InElastic:
            case Ease::OutElastic:
            case Ease::InOutElastic:
                return true;
            default:
                return false;
        }
    }
};

namespace easing_detail {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kHalfPi = kPi * 0.5f;
inline constexpr float kBackDefault = 1.70158f;

// Needs n >= 1: the result starts at t, so n = 0 would give t and not 1.
inline float Pow(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}
inline float InPow(float t, int n) {
    return Pow(t, n);
}
inline float OutPow(float t, int n) {
    return 1.f - Pow(1.f - t, n);
}
inline float InOutPow(float t, int n) {
    return t < 0.5f ? 0.5f * Pow(2.f * t, n) : 1.f - 0.5f * Pow(2.f - 2.f * t, n);
}

// Four parabolas that meet at height 1. Since n = d * d, the first reaches 1 at t = 1 / d; the
// second, centred on 1.5 / d, starts there at 0.25 + 0.75 = 1. The added constants are the low
// points of the later arcs, so n, d and the offsets can only change together.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Negative while t < s / (s + 1). With the default s it dips to about -0.1 near t = 0.42.
inline float InBack(float t, float s) {
    return t * t * ((s + 1.f) * t - s);
}
// InBack mirrored, 1 - InBack(1 - t), multiplied out.
inline float OutBack(float t, float s) {
    const float u = t - 1.f;
    return u * u * ((s + 1.f) * u + s) + 1.f;
}
inline float InOutBack(float t, float s) {
    // Halving the curve would halve its overshoot too, so s is raised first: 1.70158 becomes about
    // 2.595, whose dip of about 0.2 halves to the 0.1 of the one-sided curve.
    s *= 1.525f;
    if (t < 0.5f) return 0.5f * InBack(2.f * t, s);
    return 0.5f * OutBack(2.f * t - 1.f, s) + 0.5f;
}

// Penner's elastic: amplitude a >= 1, period p; the phase shift keeps the curve through 0 and 1.
struct Elastic {
    float a, p, s;
    Elastic(float amplitude, float period, float defaultPeriod) {
        p = period > 0.f ? period : defaultPeriod;
        // Below 1, asin(1 / a) has no real result and the curve would turn into NaN.
        a = amplitude < 1.f ? 1.f : amplitude;
        // Chosen so that Wave(0) = a * sin(-asin(1 / a)) = -1, which InElastic negates to end at
        // 1. With a = 1 the shift is a quarter period: 0.075 for p = 0.3.
        s = p / (2.f * kPi) * std::asin(1.f / a);
    }
    // The decaying wave at u = t - 1 <= 0.
    float Wave(float u) const { return a * std::exp2(10.f * u) * std::sin((u - s) * 2.f * kPi / p); }
};

inline float InElastic(float t, float a, float p) {
    // The ends are returned exactly, because the wave has only decayed to about a thousandth of
    // its amplitude at t = 0.
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    return -Elastic(a, p, 0.3f).Wave(t - 1.f);
}
inline float OutElastic(float t, float a, float p) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    return 1.f - InElastic(1.f - t, a, p);
}
inline float InOutElastic(float t, float a, float p) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    // The period is measured in u, which runs twice as fast as t, so 0.45 here spans 0.225 of the
    // progress.
    const Elastic e(a, p, 0.45f);
    const float u = 2.f * t - 1.f;
    if (u < 0.f) return -0.5f * e.Wave(u);
    // Wave takes only u <= 0, so the second half feeds it the mirrored value. At t = 0.5 this
    // gives 1 + 0.5 * -1 = 0.5, where the first half arrives.
    return 1.f + 0.5f * e.Wave(-u);
}

// 2^-10 is about 0.001, not 0, hence the exact start; OutExpo needs the same at its end.
inline float InExpo(float t) {
    return t <= 0.f ? 0.f : std::exp2(10.f * t - 10.f);
}
inline float OutExpo(float t) {
    return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t);
}
inline float InOutExpo(float t) {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    return t < 0.5f ? 0.5f * std::exp2(20.f * t - 10.f) : 1.f - 0.5f * std::exp2(10.f - 20.f * t);
}

// fmax keeps a t slightly above 1 from giving the square root of a negative number, which is NaN.
inline float InCirc(float t) {
    return 1.f - std::sqrt(std::fmax(0.f, 1.f - t * t));
}
inline float OutCirc(float t) {
    return std::sqrt(std::fmax(0.f, 1.f - (t - 1.f) * (t - 1.f)));
}
inline float InOutCirc(float t) {
    return t < 0.5f ? 0.5f * InCirc(2.f * t) : 0.5f + 0.5f * OutCirc(2.f * t - 1.f);
}

}  // namespace easing_detail

struct EaseParams {
    float overshoot;
    float period;
};

[[gnu::always_inline]] inline float Easing::Evaluate(Ease ease, float t, float overshoot, float period) {
    return EvaluateWith(ease, t, [&] { return EaseParams{overshoot, period}; });
}

template <class Params>
[[gnu::always_inline]] inline float Easing::EvaluateWith(Ease ease, float t, Params&& params) {
    using namespace easing_detail;
    // Any negative overshoot selects the default, while 0 is kept and makes InBack a plain t
    // cubed.
    const auto back = [&] {
        const float overshoot = params().overshoot;
        return overshoot < 0.f ? kBackDefault : overshoot;
    };
    // Values from 0 up to 1 pass through here and are raised to 1 by Elastic.
    const auto amplitude = [&] {
        const float overshoot = params().overshoot;
        return overshoot < 0.f ? 1.f : overshoot;
    };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return 0.5f * (1.f - std::cos(t * kPi));
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            // Equals 1 - (1 - t)^2, so it is OutPow(t, 2) with fewer operations.
            return t * (2.f - t);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return OutCirc(t);
        case Ease::InOutCirc:
            return InOutCirc(t);
        case Ease::InBack:
            return InBack(t, back());
        case Ease::OutBack:
            return OutBack(t, back());
        case Ease::InOutBack:
            return InOutBack(t, back());
        case Ease::InElastic:
            // params() is called twice for the elastic curves, so it must be repeatable and give
            // the same values each time.
            return InElastic(t, amplitude(), params().period);
        case Ease::OutElastic:
            return OutElastic(t, amplitude(), params().period);
        case Ease::InOutElastic:
            return InOutElastic(t, amplitude(), params().period);
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at half height: t = 0.25 gives 0.5 * (1 -
            // OutBounce(0.5)) = 0.5 * (1 - 0.765625), about 0.117.
            return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t))
                            : 0.5f * (1.f + OutBounce(2.f * t - 1.f));
    }
    // Reached only by a value that is no enumerator; it then moves linearly.
    return t;
}

}  // namespace qv
