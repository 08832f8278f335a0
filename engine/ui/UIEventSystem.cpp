#include "engine/ui/UIEventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/WorldText.h"

namespace qv {
namespace {

// What holds for a subtree of the UI as the walk goes down.
struct Inherited {
    float alpha = 1.f;
    bool blocksRaycasts = true;
};

// Walks a canvas's tree in draw order: an object's elements, then its children in hierarchy order.
template <class Visit>
void Walk(const Transform& t, Inherited in, Visit& visit) {
    const GameObject& go = *t.gameObject();
    if (!go.ActiveInHierarchy()) return;
    // Groups are gathered in a pass of their own, so one listed after an element on the same
    // object still affects it. The state is passed by value: two nested groups of 0.5 give 0.25
    // below the inner one, while its siblings still see 0.5.
    for (const auto& c : go.Components()) {
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->Enabled()) {
            in.alpha *= g->Alpha();
            in.blocksRaycasts = in.blocksRaycasts && g->BlocksRaycasts();
        }
    }
    for (const auto& c : go.Components())
        if (const auto* e = dynamic_cast<const UIElement*>(c.get()); e && e->Enabled()) visit(*e, in);
    for (const Transform* child : t.Children()) Walk(*child, in, visit);
}

// The control that a hit on `element` reaches: the nearest selectable at or above it.
UISelectable* SelectableFor(UIElement* element) {
    // A label inside a button finds the button this way. Disabled selectables are passed over, and
    // the root canvas is the last object looked at, so controls above it are not reached; a nested
    // canvas does not stop the climb.
    for (Transform* t = element ? element->transform() : nullptr; t; t = t->Parent()) {
        if (auto* s = t->gameObject()->GetComponent<UISelectable>(); s && s->Enabled()) return s;
        if (t->gameObject()->GetComponent<Canvas>() && !t->gameObject()->GetComponent<Canvas>()->IsNested())
            return nullptr;
    }
    return nullptr;
}

// Whether the ray crosses the element's rectangle (in front of its origin), and how far along it.
bool HitAlong(const UIElement& e, const Ray& ray, float& distance) {
    const Mat4 toWorld = RectTransform::ElementToWorld(*e.transform());
    // A matrix with no volume has no usable inverse.
    if (std::fabs(glm::determinant(toWorld)) < 1e-12f) return false;  // shrunk away
    const Mat4 toLocal = glm::inverse(toWorld);
    const Vec3 origin(toLocal * Vec4(ray.origin, 1.f));
    const Vec3 direction(toLocal * Vec4(ray.direction, 0.f));
    if (std::fabs(direction.z) < 1e-9f) return false;  // along the plane
    // In local space the rectangle lies at z 0, so this solves origin.z + t * direction.z = 0: an
    // origin at z -10 with direction z 2 gives t = 5. A negative t is behind the ray's origin.
    const float t = -origin.z / direction.z;
    if (t < 0.f) return false;
    const Vec3 local = origin + t * direction;
    if (!e.LocalRect().Contains(Vec2(local))) return false;
    // Measured in world space, because local lengths depend on each canvas's scale and could not
    // be compared between canvases.
    distance = glm::length(Vec3(toWorld * Vec4(local, 1.f)) - ray.origin);
    return true;
}

}  // namespace

UIEventSystem::UIEventSystem() {
    _canvases.reserve(8);
}

UIEventSystem::~UIEventSystem() = default;

UIEventSystem& UIEventSystem::Get() {
    return Engine::Instance().Service<UIEventSystem>();
}

void UIEventSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) {
        UpdateLayout();
        // Text typed before a press in the same frame belongs to the field that had the focus then: a tap
        // on a button right after typing must not lose the last characters.
        HandleKeyboard();
        HandlePointer();
        _keyboardTaken = _keyboardTaken || Focused() != nullptr;  // a field focused by this press too
    } else if (phase == FramePhase::Render) {
        UpdateLayout();
    }
}

void UIEventSystem::Add(Canvas* canvas) {
    // A second entry would have the canvas walked and drawn twice.
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
}

void UIEventSystem::Remove(Canvas* canvas) {
    std::erase(_canvases, canvas);
}

void UIEventSystem::Add(WorldText* text) {
    if (std::find(_worldTexts.begin(), _worldTexts.end(), text) == _worldTexts.end())
        _worldTexts.push_back(text);
}

void UIEventSystem::Remove(WorldText* text) {
    std::erase(_worldTexts, text);
}

void UIEventSystem::SortCanvases() const {
    // Insertion sort: stable, allocation-free, and the list is short and nearly always sorted.
    for (size_t i = 1; i < _canvases.size(); ++i) {
        Canvas* c = _canvases[i];
        size_t j = i;
        // Strictly greater, so canvases of equal order keep their relative places. With orders 0,
        // 5, 2 the 5 moves up one slot and the 2 drops in before it.
        for (; j > 0 && _canvases[j - 1]->SortOrder() > c->SortOrder(); --j) _canvases[j] = _canvases[j - 1];
        _canvases[j] = c;
    }
}

const std::vector<Canvas*>& UIEventSystem::Canvases() const {
    SortCanvases();
    // This is the live list, so adding or removing a canvas while iterating over it can invalidate
    // the iteration.
    return _canvases;
}

void UIEventSystem::UpdateLayout() {
    // Indexing and asking for the size each round keeps the loop valid even if the list grows
    // during it.
    for (size_t i = 0; i < _canvases.size(); ++i)
        if (!_canvases[i]->IsNested()) _canvases[i]->UpdateLayout();
}

void UIEventSystem::ForEachDrawable(const DrawFn& fn) const {
    SortCanvases();
    int order = 0;
    for (const Canvas* canvas : _canvases) {
        if (canvas->IsNested() || canvas->Culled()) continue;
        auto visit = [&](const UIElement& e, const Inherited& in) {
            if (!e.Draws() || in.alpha <= 0.f) return;
            fn(UIDrawItem{canvas, &e, in.alpha, order++});
        };
        Walk(*canvas->transform(), Inherited{}, visit);
    }
}

void UIEventSystem::ForEachWorldText(const WorldTextFn& fn) const {
    for (const WorldText* t : _worldTexts)
        if (!t->Culled()) fn(*t);
}

UIElement* UIEventSystem::RaycastAt(Vec2 screen) const {
    SortCanvases();
    const UIElement* top = nullptr;
    for (const Canvas* canvas : _canvases) {
        if (canvas->IsNested() || canvas->Mode() != RenderMode::ScreenSpace) continue;
        auto visit = [&](const UIElement& e, const Inherited& in) {
            // No early exit: each later hit replaces the earlier one, leaving the topmost. Alpha
            // is not tested, so an element too faded to be drawn can still be hit unless its group
            // stops raycasts.
            if (in.blocksRaycasts && e.RaycastTarget() && e.ScreenRect().Contains(screen)) top = &e;
        };
        Walk(*canvas->transform(), Inherited{}, visit);
    }
    if (top) return const_cast<UIElement*>(top);
    return RaycastWorld(screen);
}

// Screen canvases cover the view, so world canvases are only reached where none is hit: along the main
// camera's ray through the pointer, the nearest canvas wins, and on it the element drawn last.
UIElement* UIEventSystem::RaycastWorld(Vec2 screen) const {
    const Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    const Ray ray = camera->ScreenPointToRay(screen);
    const UIElement* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const Canvas* canvas : _canvases) {
        if (canvas->IsNested() || canvas->Culled() || canvas->Mode() != RenderMode::WorldSpace) continue;
        const UIElement* top = nullptr;
        float topDistance = 0.f;
        auto visit = [&](const UIElement& e, const Inherited& in) {
            float distance = 0.f;
            if (in.blocksRaycasts && e.RaycastTarget() && HitAlong(e, ray, distance)) {
                top = &e;
                topDistance = distance;
            }
        };
        Walk(*canvas->transform(), Inherited{}, visit);
        if (top && topDistance < nearestDistance) {
            nearest = top;
            nearestDistance = topDistance;
        }
    }
    return const_cast<UIElement*>(nearest);
}

bool UIEventSystem::IsPointerOverUI() const {
    // Does a full raycast on each call; nothing is remembered between calls.
    return RaycastAt(Engine::Instance().Service<InputState>().PointerPosition()) != nullptr;
}

UISelectable* UIEventSystem::Pressed() const {
    // A control disabled or deactivated during the press has dropped it.
    UISelectable* s = _pressed.get();
    return s && s->_pressed ? s : nullptr;
}

UIInputField* UIEventSystem::Focused() const {
    UIInputField* f = _focused.get();
    // The reference and the field's own flag must agree; clearing either one ends the focus.
    return f && f->_focused ? f : nullptr;
}

void UIEventSystem::SetFocus(UIInputField* field) {
    UIInputField* old = Focused();
    // Focusing the same field again leaves its caret alone and raises no EndEdit.
    if (old == field) return;
    _focused.Reset(field);
    if (field) {
        field->_focused = true;
        field->_caret = field->_text.size();
    }
    // Raised last, when the new focus is complete, so a listener that asks for Focused() or moves
    // the focus itself finds a consistent state.
    if (old) {
        old->_focused = false;
        old->EndEdit.Raise(old->_text);
    }
}

void UIEventSystem::HandlePointer() {
    const InputState& input = Engine::Instance().Service<InputState>();
    const Vec2 p = input.PointerPosition();
    // Down, held and up are tested in this order so that a press and release within one frame
    // still go through as a whole.
    if (input.PointerDown()) {
        UISelectable* target = SelectableFor(RaycastAt(p));
        if (target && !target->IsInteractable()) target = nullptr;  // blocked, and nothing behind reacts
        // Anything but an input field casts to null, so pressing elsewhere ends the current edit.
        SetFocus(dynamic_cast<UIInputField*>(target));
        // Must come before the reset, as Pressed() looks through the reference to find the old
        // control.
        if (UISelectable* old = Pressed()) old->_pressed = false;
        _pressed.Reset(target);
        if (target) {
            target->_pressed = true;
            target->OnPointerDown(p);
        }
    }
    if (input.PointerHeld()) {
        // A control that stops being interactable during the press gets no drags but remains
        // pressed until the release.
        if (UISelectable* s = Pressed(); s && s->IsInteractable()) s->OnDrag(p);
    }
    if (input.PointerUp()) {
        UISelectable* s = Pressed();
        // Cleared before the callback, so a handler that asks sees nothing pressed.
        _pressed.Reset();
        if (s) {
            s->_pressed = false;
            // A fresh raycast decides: sliding off the control and back before letting go still
            // counts as inside. The release is reported either way, and UIButton ignores it when
            // outside.
            const bool inside = s->IsInteractable() && SelectableFor(RaycastAt(p)) == s;
            s->OnPointerUp(p, inside);
        }
    }
}

void UIEventSystem::HandleKeyboard() {
    const InputState& input = Engine::Instance().Service<InputState>();
    // Taken before the steps run, so a key that ends the edit still counts as the field's for this
    // frame.
    _keyboardTaken = Focused() != nullptr;
    for (const InputState::EditStep& step : input.EditSteps()) {
        // Looked up again for each step, because the step before may have ended or moved the
        // focus; once there is none, the remaining steps are dropped.
        UIInputField* field = Focused();
        if (!field) return;
        if (!field->IsInteractable()) {
            SetFocus(nullptr);
            return;
        }
        // Key::None marks a step that carries typed text, in order with the editing keys.
        if (step.key == Key::None) {
            field->Insert(input.StepText(step));
        } else {
            field->HandleKey(step.key);
        }
    }
}

}  // namespace qv
