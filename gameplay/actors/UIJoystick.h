#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class CanvasGroup;
class InputChannel;
class Transform;

// A floating joystick on a screen canvas: a touch anywhere but on the UI places it under the finger, dragging
// moves the knob within _maxRange pixels of the centre, and releasing puts it back to rest. What happens is
// published on the input channel, never sent to the character directly. Sits on the background
// element, whose first child is the knob.
class UIJoystick : public Component {
  public:
    const char* TypeName() const override { return "UIJoystick"; }

    // Longest touch, in seconds, that counts as a tap.
    static constexpr float TAP_THRESHOLD = 0.2f;

    CanvasGroup* Background() const;
    void SetBackground(CanvasGroup* background);
    InputChannel* GetInputChannel() const { return _inputChannel; }
    // Moves the show/hide subscription along once created.
    void SetInputChannel(InputChannel* channel);
    Transform* KnobTransform() const;
    float PressedOpacity() const { return _pressedOpacity; }
    void SetPressedOpacity(float opacity) { _pressedOpacity = opacity; }
    // Screen pixels of full deflection.
    float MaxRange() const { return _maxRange; }
    void SetMaxRange(float range) { _maxRange = range; }
    bool HorizontalAxisEnabled() const { return _horizontalAxisEnabled; }
    void SetHorizontalAxisEnabled(bool enabled) { _horizontalAxisEnabled = enabled; }
    bool VerticalAxisEnabled() const { return _verticalAxisEnabled; }
    void SetVerticalAxisEnabled(bool enabled) { _verticalAxisEnabled = enabled; }
    // Whether the centre follows the knob every frame.
    bool IsCenterDynamic() const { return _isCenterDynamic; }
    void SetIsCenterDynamic(bool dynamic) { _isCenterDynamic = dynamic; }

    Vec2 JoystickValue() const { return _joystickValue; }
    Vec2 NeutralPosition() const { return _neutralPosition; }
    Vec3 NewJoystickPosition() const { return _newJoystickPosition; }
    float InitialOpacity() const { return _initialOpacity; }
    float TouchTime() const { return _touchTime; }

    // Shows or hides the whole joystick object.
    void InputChannelOnSetActiveInput(bool activeness);
    // One axis offset in pixels to [-1, 1]; 0 when the range is 0.
    float EvaluateInputValue(float vectorPosition) const;
    void SetJoystickPosition();
    void CalculateAndUpdateInput();
    void ResetJoystick();

    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<UIJoystick>& b);
    bool AnyAxisEnabled() const { return _horizontalAxisEnabled || _verticalAxisEnabled; }
    // The pointer went down on a UI element other than the joystick's own.
    bool PressedOnOtherUI() const;
    void SetBackgroundOpacity(float opacity);
    void Subscribe();
    void Unsubscribe();

    Ref<CanvasGroup> _background;
    InputChannel* _inputChannel = nullptr;
    Ref<Transform> _knobTransform;
    float _pressedOpacity = 0.5f;
    float _maxRange = 50.f;
    bool _horizontalAxisEnabled = true;
    bool _verticalAxisEnabled = true;
    bool _isCenterDynamic = false;

    Vec3 _newJoystickPosition{0.f};
    Vec2 _joystickValue{0.f};
    Vec2 _neutralPosition{0.f};
    float _initialOpacity = 1.f;
    float _touchTime = 0;
    bool _touching = false;  // the current touch went down while this joystick was active
    bool _subscribed = false;
};

}  // namespace qv
