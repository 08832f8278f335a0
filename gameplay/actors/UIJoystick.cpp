/*
 * Turns a screen touch into a joystick value and publishes it on the input channel, moving the
 * ring and knob to match. OnUpdate drives a touch from press to release: the press sets the
 * neutral point, each held frame measures the pointer's offset from it, and the release publishes
 * zero and restores the resting look. _touching ties these stages together, so held and release
 * input counts only after a press this joystick accepted. Show and hide requests come back over
 * the same channel.
 */
#include "gameplay/actors/UIJoystick.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIEventSystem.h"
#include "gameplay/actors/InputChannel.h"

namespace qv {

namespace {

// Puts the centre of a screen element's rectangle at a screen position (world z 0), whatever its pivot.
void PlaceCentre(Transform& t, Vec2 screen) {
    const UIRect local = RectTransform::LocalRectOf(t);
    const Vec3 centre = t.TransformPoint(Vec3(local.Center(), 0.f));
    const Vec3 p = t.Position();
    // Shifts the element by the gap between wanted and current centre, so the pivot cancels out:
    // with the position at 100 and the centre at 120, a target of 300 moves the position to 280.
    t.SetPosition(Vec3(Vec2(p) + screen - Vec2(centre), 0.f));
}

}  // namespace

void UIJoystick::Reflect(TypeBuilder<UIJoystick>& b) {
    b.Field("_background", &UIJoystick::_background);
    b.Field("inputChannel", &UIJoystick::_inputChannel);
    b.Field("_pressedOpacity", &UIJoystick::_pressedOpacity);
    b.Field("_maxRange", &UIJoystick::_maxRange);
    b.Field("_horizontalAxisEnabled", &UIJoystick::_horizontalAxisEnabled);
    b.Field("_verticalAxisEnabled", &UIJoystick::_verticalAxisEnabled);
    b.Field("_isCenterDynamic", &UIJoystick::_isCenterDynamic);
}

CanvasGroup* UIJoystick::Background() const {
    return _background.get();
}

void UIJoystick::SetBackground(CanvasGroup* background) {
    _background.Reset(background);
}

Transform* UIJoystick::KnobTransform() const {
    return _knobTransform.get();
}

void UIJoystick::SetInputChannel(InputChannel* channel) {
    Unsubscribe();
    _inputChannel = channel;
    // Before creation the channel is only stored; OnCreate subscribes to it.
    if (Created()) Subscribe();
}

void UIJoystick::OnCreate() {
    if (_maxRange < 0.f) {
        Log::Error("UIJoystick range is negative; using 0", this);
        _maxRange = 0.f;
    }
    if (CanvasGroup* background = _background.get()) {
        _initialOpacity = background->Alpha();
        Transform* bg = background->transform();
        // A release before any press puts the knob back here, not at the screen's corner.
        const Vec3 centre = bg->TransformPoint(Vec3(RectTransform::LocalRectOf(*bg).Center(), 0.f));
        _neutralPosition = Vec2(centre);
        if (bg->ChildCount() > 0) {
            _knobTransform.Reset(bg->GetChild(0));
        } else {
            Log::Error("UIJoystick background has no knob (first child)", this);
        }
    } else {
        Log::Error("UIJoystick has no background", this);
    }
    if (!_inputChannel) Log::Error("UIJoystick has no input channel", this);
    // The subscription lasts until OnDestroy, not OnDisable, because a hidden joystick must still
    // hear the request to show itself again.
    Subscribe();
}

void UIJoystick::OnDestroy() {
    Unsubscribe();
}

void UIJoystick::Subscribe() {
    if (_subscribed || !_inputChannel) return;
    _inputChannel->SetActiveInput.Subscribe<&UIJoystick::InputChannelOnSetActiveInput>(this);
    _subscribed = true;
}

void UIJoystick::Unsubscribe() {
    if (!_subscribed) return;
    _inputChannel->SetActiveInput.Unsubscribe<&UIJoystick::InputChannelOnSetActiveInput>(this);
    _subscribed = false;
}

void UIJoystick::InputChannelOnSetActiveInput(bool activeness) {
    gameObject()->SetActive(activeness);
}

// A touch cut short by hiding raises nothing, but must not leave the joystick looking pressed or count
// towards the next touch's tap.
void UIJoystick::OnDisable() {
    _touching = false;
    _touchTime = 0;
    if (Transform* knob = _knobTransform.get()) PlaceCentre(*knob, _neutralPosition);
    _joystickValue = Vec2(0.f);
    SetBackgroundOpacity(_initialOpacity);
}

void UIJoystick::OnUpdate() {
    // A press on a button or a panel is the UI's, not a walk: the ring stays where it rests.
    if (Input::GetPointerDown() && !PressedOnOtherUI()) {
        _touching = true;
        if (_inputChannel) _inputChannel->OnPointerDown();
        SetJoystickPosition();
    }
    // A touch that began while the joystick was hidden, or before it existed, is not its touch.
    if (!_touching) return;
    if (Input::GetPointer()) {
        CalculateAndUpdateInput();
        _touchTime += Time::DeltaTime();
        if (AnyAxisEnabled() && _inputChannel) _inputChannel->OnJoystickUpdated(_joystickValue);
    }
    // Not an else branch, so a press and release reported in the same frame still complete the
    // touch. Listeners get the pointer-up first, then any tap, then the zero value from
    // ResetJoystick.
    if (Input::GetPointerUp()) {
        _touching = false;
        if (_inputChannel) _inputChannel->OnPointerUp();
        if (_touchTime <= TAP_THRESHOLD && _inputChannel) _inputChannel->OnTap();
        _touchTime = 0;
        ResetJoystick();
    }
}

bool UIJoystick::PressedOnOtherUI() const {
    const UIElement* hit = UIEventSystem::Get().RaycastAt(Input::PointerPosition());
    // No hit means free screen, which starts a walk; so does a hit on the joystick itself or its
    // children.
    return hit && hit->transform() != transform() && !hit->transform()->IsChildOf(transform());
}

float UIJoystick::EvaluateInputValue(float vectorPosition) const {
    if (_maxRange == 0.f) return 0.f;
    // With a range of 50, an offset of -25 gives -0.5. The zero range was returned early because
    // it would divide by zero here.
    const float magnitude = std::min(std::abs(vectorPosition) / _maxRange, 1.f);
    return std::copysign(magnitude, vectorPosition);
}

void UIJoystick::SetJoystickPosition() {
    const Vec2 pointer = Input::PointerPosition();
    if (CanvasGroup* background = _background.get()) PlaceCentre(*background->transform(), pointer);
    _neutralPosition = pointer;
    SetBackgroundOpacity(_pressedOpacity);
}

void UIJoystick::CalculateAndUpdateInput() {
    Vec2 offset = Input::PointerPosition() - _neutralPosition;
    if (glm::dot(offset, offset) > _maxRange * _maxRange) offset = glm::normalize(offset) * _maxRange;
    // Axes are masked after the length is limited: with a range of 50, (80, 60) becomes (40, 30),
    // so switching off the vertical axis leaves 0.8 horizontally, not 1.
    if (!_horizontalAxisEnabled) offset.x = 0.f;
    if (!_verticalAxisEnabled) offset.y = 0.f;
    _joystickValue = Vec2(EvaluateInputValue(offset.x), EvaluateInputValue(offset.y));
    _newJoystickPosition = Vec3(_neutralPosition + offset, 0.f);
    if (_isCenterDynamic) {
        if (CanvasGroup* background = _background.get())
            PlaceCentre(*background->transform(), Vec2(_newJoystickPosition));
        _neutralPosition = Vec2(_newJoystickPosition);
    }
    // The knob is placed last because it is the background's child: moving the background
    // afterwards would drag it off its spot.
    if (Transform* knob = _knobTransform.get()) PlaceCentre(*knob, Vec2(_newJoystickPosition));
}

void UIJoystick::ResetJoystick() {
    if (Transform* knob = _knobTransform.get()) PlaceCentre(*knob, _neutralPosition);
    _joystickValue = Vec2(0.f);
    // Sent even with both axes disabled, unlike the held updates, so a listener is not left with
    // an old value.
    if (_inputChannel) _inputChannel->OnJoystickUpdated(Vec2(0.f));
    SetBackgroundOpacity(_initialOpacity);
}

void UIJoystick::SetBackgroundOpacity(float opacity) {
    if (CanvasGroup* background = _background.get()) background->SetAlpha(opacity);
}

}  // namespace qv
