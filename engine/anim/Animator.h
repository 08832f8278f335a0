#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/PoseDriver.h"
#include "engine/anim/WorkSwing.h"
#include "engine/core/Component.h"

namespace qv {

template <class T>
class TypeBuilder;

// An animation controller's parameters (float, int, bool, trigger; addressed by name or by hash) and
// the pose they drive. Setting or reading a parameter the controller does not declare logs a warning
// once and does nothing. A trigger stays set until something consumes it (the pose driver's attack
// swing) or it is reset.
class Animator final : public Component {
  public:
    const char* TypeName() const override { return "Animator"; }
    static void Reflect(TypeBuilder<Animator>& b);

    static constexpr int32_t StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;  // FNV-1a
        for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
        return static_cast<int32_t>(h);
    }

    // Declares a parameter (the configured list is declared when the component is created).
    void AddParameter(const AnimatorParameter& parameter);
    bool HasParameter(int32_t hash) const { return Find(hash) != nullptr; }
    bool HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }

    float GetFloat(int32_t hash) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetFloat(int32_t hash, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    int GetInteger(int32_t hash) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetInteger(int32_t hash, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    // Reads bools and triggers.
    bool GetBool(int32_t hash) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetBool(int32_t hash, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetTrigger(int32_t hash);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int32_t hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    // Clears a set trigger and tells whether it was set; what a transition does when it fires.
    bool ConsumeTrigger(int32_t hash);

    // The current value of a declared parameter, or null; never warns (for drivers and inspectors).
    struct ParameterValue {
        int32_t hash;
        AnimatorParameterType type;
        float f;
        int i;
        bool b;  // bools and triggers
    };
    const ParameterValue* Find(int32_t hash) const;

    // The pose for the renderer, evaluated after the frame's game logic.
    const Pose& CurrentPose() const { return _driver.Current(); }
    void SetSpeedParameter(std::string name);
    void SetInteractionParameter(std::string name);
    void SetInteractionSpeedParameter(std::string name);
    void SetDeadParameter(std::string name);
    void SetAttackParameter(std::string name);
    void SetFullSpeed(float speed);
    // The swing of each work animation (by the value of the int interaction parameter).
    void SetWorkSwings(std::vector<WorkSwing> swings) { _workSwings = std::move(swings); }

    void OnCreate() override;
    void OnLateUpdate() override;

  private:
    using Value = ParameterValue;
    Value* Mutable(int32_t hash) { return const_cast<Value*>(Find(hash)); }
    // The parameter of that hash if it has one of the accepted types; warns once otherwise.
    const Value* Expect(int32_t hash, AnimatorParameterType a, AnimatorParameterType b,
                        const char* what) const;
    void ResolvePoseNames();

    std::vector<AnimatorParameter> _parameters;
    std::string _speedParameter = "Speed";
    std::string _interactionParameter = "Work";
    std::string _interactionSpeedParameter = "WorkSpeed";
    std::string _deadParameter = "Dead";
    std::string _attackParameter = "Attack";
    std::string _carryParameter = "Carry";
    float _fullSpeed = 1.f;
    float _bobHeight = 0.08f;
    float _stepsPerSecond = 4.f;
    float _maxLeanDegrees = 10.f;
    float _strideDegrees = 28.f;
    float _swingDegrees = 70.f;
    float _swingsPerSecond = 1.5f;
    std::vector<WorkSwing> _workSwings;
    float _attackSeconds = 0.4f;
    float _deathSeconds = 0.5f;

    PoseDriver::Settings _pose;

    std::vector<Value> _values;
    mutable std::vector<int32_t> _warned;
    PoseDriver _driver;
};

}  // namespace qv
