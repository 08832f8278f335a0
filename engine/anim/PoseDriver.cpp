/*
 * Advances a pose by one frame from an animator's parameter values. Evaluate moves the death and
 * carry blends toward their targets, runs the step, idle and work phases and the attack timer, and
 * turns them into angles and offsets. This state carries over between calls, so a driver belongs
 * to one animator. The death blend is updated first because it scales down the bob, lean, stride,
 * sway and swing.
 */
#include "engine/anim/PoseDriver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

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

// The swing of the selected work animation: its own entry, else the default about x.
WorkSwing SwingFor(const Animator::ParameterValue* interaction, const PoseDriver::Settings& s) {
    // Only an int can select an entry, and the first one with a matching id wins.
    if (interaction && interaction->type == T::Int && s.workSwings)
        for (const WorkSwing& w : *s.workSwings)
            if (w.id == interaction->i) return w;
    return WorkSwing{0, s.swingDegrees, Vec3(1.f, 0.f, 0.f)};
}

float MoveToward(float value, float target, float step) {
    // min and max stop the value at the target, so a large step cannot overshoot.
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

Quat Pose::SwingRotation() const {
    return glm::angleAxis(glm::radians(swingDegrees), swingAxis);
}

void PoseDriver::Evaluate(Animator& animator, const Settings& s, float deltaTime) {
    const float dt = std::max(0.f, deltaTime);
    const float speed = std::fabs(FloatOr(animator.Find(s.speedHash), 0.f));
    const float walk = std::clamp(speed / std::max(s.fullSpeed, 1e-4f), 0.f, 1.f);
    const Animator::ParameterValue* deadValue = animator.Find(s.deadHash);
    const bool dead = deadValue && deadValue->type == T::Bool && deadValue->b;

    // With 0.5 death seconds and a 0.1 second frame the blend moves by 0.2, so the fall takes five
    // frames; clearing the parameter raises the model at the same rate.
    _pose.deathBlend = MoveToward(_pose.deathBlend, dead ? 1.f : 0.f, dt / std::max(s.deathSeconds, 1e-4f));
    const float alive = 1.f - _pose.deathBlend;

    // Wrapping at 2 keeps both curves continuous: the bob repeats every 1, the stride every 2.
    _stepPhase = std::fmod(_stepPhase + dt * s.stepsPerSecond * walk, 2.f);
    _pose.bodyOffset = Vec3(0.f, s.bobHeight * walk * std::fabs(std::sin(kPi * _stepPhase)) * alive, 0.f);
    _pose.leanDegrees = s.maxLeanDegrees * walk * alive;
    // One leg forward on each step; the bob peaks as the legs pass each other.
    _pose.strideDegrees = s.strideDegrees * walk * std::sin(kPi * (_stepPhase + 0.5f)) * alive;
    _idlePhase = std::fmod(_idlePhase + dt * 0.35f, 1.f);
    _pose.idleDegrees = 3.f * (1.f - walk) * std::sin(2.f * kPi * _idlePhase) * alive;
    const bool carrying = IsOn(animator.Find(s.carryHash));
    _pose.carryBlend = MoveToward(_pose.carryBlend, carrying ? 1.f : 0.f, dt / 0.2f);

    float swing = 0.f;
    const Animator::ParameterValue* interaction = animator.Find(s.interactionHash);
    const WorkSwing work = SwingFor(interaction, s);
    if (IsOn(interaction)) {
        const float rate = s.swingsPerSecond * FloatOr(animator.Find(s.interactionSpeedHash), 1.f);
        _swingPhase = std::fmod(_swingPhase + dt * std::max(rate, 0.f), 1.f);
        // Zero at phase 0, half at 0.25, full at 0.5 and back to zero, so 70 degrees shows 35 at a
        // quarter.
        swing = work.degrees * 0.5f * (1.f - std::cos(2.f * kPi * _swingPhase));
    } else {
        _swingPhase = 0.f;
    }

    // The dead check comes first, so a trigger set while dead stays set and is consumed only once
    // the animator is alive again. A trigger during a running swing restarts it.
    if (!dead && animator.ConsumeTrigger(s.attackHash)) _attackTime = 0.f;
    float attack = 0.f;
    if (_attackTime >= 0.f) {
        _attackTime += dt;
        const float u = _attackTime / std::max(s.attackSeconds, 1e-4f);
        if (u >= 1.f) {
            _attackTime = -1.f;
        } else {
            // Half a sine wave: 0.1 seconds into 0.4, u is 0.25 and 70 degrees gives about 49.5.
            attack = s.swingDegrees * std::sin(kPi * u);
        }
    }
    // The wider of the two shows; a work swing may turn the other way (negative degrees).
    const bool attacking = std::fabs(attack) > std::fabs(swing);
    _pose.swingDegrees = (attacking ? attack : swing) * alive;
    const float axisLength = glm::length(work.axis);
    // angleAxis in SwingRotation expects a unit axis; a near-zero one cannot be normalised, so x
    // replaces it.
    _pose.swingAxis = attacking || axisLength < 1e-6f ? Vec3(1.f, 0.f, 0.f) : work.axis / axisLength;
}

}  // namespace qv
