/*
 * Keeps an animator's parameter values and feeds them to the pose driver once per frame. OnCreate
 * turns the configured declarations into the runtime list _values, which the getters, setters and
 * triggers search by name hash. The names of the parameters that drive the pose become hashes in
 * OnCreate and again after each name setter. OnLateUpdate then copies the tuning fields beside
 * those hashes and runs the driver, which reads the values back through Find and ConsumeTrigger.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace qv {
namespace {
using T = AnimatorParameterType;
}

void Animator::Reflect(TypeBuilder<Animator>& b) {
    b.Field("_parameters", &Animator::_parameters);
    b.Field("_speedParameter", &Animator::_speedParameter);
    b.Field("_interactionParameter", &Animator::_interactionParameter);
    b.Field("_interactionSpeedParameter", &Animator::_interactionSpeedParameter);
    b.Field("_deadParameter", &Animator::_deadParameter);
    b.Field("_attackParameter", &Animator::_attackParameter);
    b.Field("_carryParameter", &Animator::_carryParameter);
    b.Field("_fullSpeed", &Animator::_fullSpeed);
    b.Field("_bobHeight", &Animator::_bobHeight);
    b.Field("_stepsPerSecond", &Animator::_stepsPerSecond);
    b.Field("_maxLeanDegrees", &Animator::_maxLeanDegrees);
    b.Field("_strideDegrees", &Animator::_strideDegrees);
    b.Field("_swingDegrees", &Animator::_swingDegrees);
    b.Field("_swingsPerSecond", &Animator::_swingsPerSecond);
    b.Field("_workSwings", &Animator::_workSwings);
    b.Field("_attackSeconds", &Animator::_attackSeconds);
    b.Field("_deathSeconds", &Animator::_deathSeconds);
}

void Animator::OnCreate() {
    _values.clear();
    std::vector<AnimatorParameter> declared;
    // AddParameter appends to _parameters, so the configured list is moved out first; looping over
    // it directly would grow it during the walk. Rejected entries drop out of the list here too.
    declared.swap(_parameters);
    for (const AnimatorParameter& p : declared) AddParameter(p);
    ResolvePoseNames();
}

void Animator::AddParameter(const AnimatorParameter& p) {
    const int32_t hash = StringToHash(p.name);
    // The check compares hashes, so two different names that hash alike also count as declared
    // twice. Neither list changes then, and the first declaration keeps its value.
    if (p.name.empty() || Find(hash)) {
        Log::Error("animator parameter '" + p.name + "' is empty or declared twice", this);
        return;
    }
    _parameters.push_back(p);
    // Growing _values can move its elements, so a pointer from Find holds only until the next
    // parameter is added.
    _values.push_back({hash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
}

const Animator::Value* Animator::Find(int32_t hash) const {
    for (const Value& v : _values)
        if (v.hash == hash) return &v;
    return nullptr;
}

const Animator::Value* Animator::Expect(int32_t hash, T a, T b, const char* what) const {
    const Value* v = Find(hash);
    if (v && (v->type == a || v->type == b)) return v;
    // _warned is keyed by hash alone: once a hash has been reported, misuse of another kind stays
    // silent too, and a call made every frame cannot flood the log.
    if (std::find(_warned.begin(), _warned.end(), hash) == _warned.end()) {
        _warned.push_back(hash);
        Log::Warning(std::string(v ? "animator parameter is not a " : "animator has no ") + what +
                         " parameter of hash " + std::to_string(hash),
                     this);
    }
    return nullptr;
}

float Animator::GetFloat(int32_t hash) const {
    const Value* v = Expect(hash, T::Float, T::Float, "float");
    return v ? v->f : 0.f;
}

void Animator::SetFloat(int32_t hash, float value) {
    // The cast only removes the const that Expect adds; the element belongs to this object's own
    // _values.
    if (auto* v = const_cast<Value*>(Expect(hash, T::Float, T::Float, "float"))) v->f = value;
}

int Animator::GetInteger(int32_t hash) const {
    const Value* v = Expect(hash, T::Int, T::Int, "int");
    return v ? v->i : 0;
}

void Animator::SetInteger(int32_t hash, int value) {
    if (auto* v = const_cast<Value*>(Expect(hash, T::Int, T::Int, "int"))) v->i = value;
}

bool Animator::GetBool(int32_t hash) const {
    const Value* v = Expect(hash, T::Bool, T::Trigger, "bool");
    return v && v->b;
}

void Animator::SetBool(int32_t hash, bool value) {
    if (auto* v = const_cast<Value*>(Expect(hash, T::Bool, T::Trigger, "bool"))) v->b = value;
}

void Animator::SetTrigger(int32_t hash) {
    if (auto* v = const_cast<Value*>(Expect(hash, T::Trigger, T::Trigger, "trigger"))) v->b = true;
}

void Animator::ResetTrigger(int32_t hash) {
    if (auto* v = const_cast<Value*>(Expect(hash, T::Trigger, T::Trigger, "trigger"))) v->b = false;
}

bool Animator::ConsumeTrigger(int32_t hash) {
    // Goes around Expect so that an undeclared hash gives a quiet false: the pose driver asks on
    // every frame it is not dead, whether or not an attack parameter exists.
    Value* v = Mutable(hash);
    if (!v || v->type != T::Trigger || !v->b) return false;
    v->b = false;
    return true;
}

void Animator::ResolvePoseNames() {
    // An empty name switches its input off: hash 0 matches nothing unless a declared name happens
    // to hash to 0. A name field changed without a call to this method has no effect on the pose.
    auto hashOf = [](const std::string& name) { return name.empty() ? 0 : StringToHash(name); };
    _pose.speedHash = hashOf(_speedParameter);
    _pose.interactionHash = hashOf(_interactionParameter);
    _pose.interactionSpeedHash = hashOf(_interactionSpeedParameter);
    _pose.deadHash = hashOf(_deadParameter);
    _pose.attackHash = hashOf(_attackParameter);
    _pose.carryHash = hashOf(_carryParameter);
}

void Animator::SetSpeedParameter(std::string name) {
    _speedParameter = std::move(name);
    ResolvePoseNames();
}

void Animator::SetInteractionParameter(std::string name) {
    _interactionParameter = std::move(name);
    ResolvePoseNames();
}

void Animator::SetInteractionSpeedParameter(std::string name) {
    _interactionSpeedParameter = std::move(name);
    ResolvePoseNames();
}

void Animator::SetDeadParameter(std::string name) {
    _deadParameter = std::move(name);
    ResolvePoseNames();
}

void Animator::SetAttackParameter(std::string name) {
    _attackParameter = std::move(name);
    ResolvePoseNames();
}

void Animator::SetFullSpeed(float speed) {
    // Written as a negation so that NaN is rejected too; the previous speed stays.
    if (!(speed > 0.f)) {
        Log::Error("animator full speed must be positive", this);
        return;
    }
    _fullSpeed = speed;
}

void Animator::OnLateUpdate() {
    _pose.fullSpeed = _fullSpeed;
    _pose.bobHeight = _bobHeight;
    _pose.stepsPerSecond = _stepsPerSecond;
    _pose.maxLeanDegrees = _maxLeanDegrees;
    _pose.strideDegrees = _strideDegrees;
    _pose.swingDegrees = _swingDegrees;
    _pose.swingsPerSecond = _swingsPerSecond;
    // A pointer to this object's own list, not a copy, so the list must stay in place while
    // Evaluate runs.
    _pose.workSwings = &_workSwings;
    _pose.attackSeconds = _attackSeconds;
    _pose.deathSeconds = _deathSeconds;
    _driver.Evaluate(*this, _pose, Time::DeltaTime());
}

}  // namespace qv
