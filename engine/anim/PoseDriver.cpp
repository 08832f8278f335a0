#include "engine/anim/PoseDriver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/Animator.h"

namespace qv {
namespace {

using T = AnimatorParameterType;
constexpr float kPi = std::numbers::pi_v<float>;

// Any declared parameter read as "on": an int selects a work animation when it is 0 or more.
bool IsOn(const Animator::ParameterValue* v) {
    if (!v) return false;
    switch (v->type) {
        case T::Int:
            return v->i >= 0;
        case T::Float:
            return v->f > 0.f;
        default:
            return v->b;
    }
}

float FloatOr(const Animator::ParameterValue* v, float fallback) {
    return v && v->type == T::Float ? v->f : fallback;
}

float MoveToward(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

void PoseDriver::Evaluate(Animator& animator, const Settings& s, float deltaTime) {
    const float dt = std::max(0.f, deltaTime);
    const float speed = std::fabs(FloatOr(animator.Find(s.speedHash), 0.f));
    const float walk = std::clamp(speed / std::max(s.fullSpeed, 1e-4f), 0.f, 1.f);
    const Animator::ParameterValue* deadValue = animator.Find(s.deadHash);
    const bool dead = deadValue && deadValue->type == T::Bool && deadValue->b;

    _pose.deathBlend = MoveToward(_pose.deathBlend, dead ? 1.f : 0.f, dt / std::max(s.deathSeconds, 1e-4f));
    const float alive = 1.f - _pose.deathBlend;

    _stepPhase = std::fmod(_stepPhase + dt * s.stepsPerSecond * walk, 1.f);
    _pose.bodyOffset = Vec3(0.f, s.bobHeight * walk * std::fabs(std::sin(kPi * _stepPhase)) * alive, 0.f);
    _pose.leanDegrees = s.maxLeanDegrees * walk * alive;

    float swing = 0.f;
    if (IsOn(animator.Find(s.interactionHash))) {
        const float rate = s.swingsPerSecond * FloatOr(animator.Find(s.interactionSpeedHash), 1.f);
        _swingPhase = std::fmod(_swingPhase + dt * std::max(rate, 0.f), 1.f);
        swing = s.swingDegrees * 0.5f * (1.f - std::cos(2.f * kPi * _swingPhase));
    } else {
        _swingPhase = 0.f;
    }

    if (!dead && animator.ConsumeTrigger(s.attackHash)) _attackTime = 0.f;
    float attack = 0.f;
    if (_attackTime >= 0.f) {
        _attackTime += dt;
        const float u = _attackTime / std::max(s.attackSeconds, 1e-4f);
        if (u >= 1.f) {
            _attackTime = -1.f;
        } else {
            attack = s.swingDegrees * std::sin(kPi * u);
        }
    }
    _pose.swingDegrees = std::max(swing, attack) * alive;
}

}  // namespace qv
