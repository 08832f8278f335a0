/*
 * Leads the player through an ordered list of goals, showing one at a time with a marker, a ground
 * pointer, an edge arrow and a hint line. The current step is not a member but the value of
 * _progress, so whatever changes that variable moves the guidance. Steps end in two ways:
 * inventory and money events go through Did, while purchases and visits are polled by
 * SkipMissingTargets in each OnLateUpdate. Show switches the visuals when the step or its waiting
 * state changes, and OnLateUpdate places them.
 */
#include "gameplay/guidance/Guidance.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/UIText.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/SavedUnlock.h"
#include "gameplay/economy/Unlocker.h"
#include "gameplay/interactables/GatheringToolSeller.h"
#include "gameplay/inventory/InventoryManager.h"

namespace qv {

namespace {
constexpr float kBobsPerSecond = 0.8f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kDegrees = 57.29578f;
// The edge arrow lies this high over the ground.
constexpr float kArrowHeight = 0.3f;

}  // namespace

void Guidance::Reflect(TypeBuilder<Guidance>& b) {
    b.Field("_progress", &Guidance::_progress).Required();
    b.Field("_inventory", &Guidance::_inventory);
    b.Field("_money", &Guidance::_money);
    b.Field("_steps", &Guidance::_steps);
    b.Field("_marker", &Guidance::_marker);
    b.Field("_pointer", &Guidance::_pointer);
    b.Field("_hint", &Guidance::_hint);
    b.Field("_hintPanel", &Guidance::_hintPanel);
    b.Field("_markerHeight", &Guidance::_markerHeight);
    b.Field("_bobHeight", &Guidance::_bobHeight);
    b.Field("_pointerDistance", &Guidance::_pointerDistance);
    b.Field("_pointerRadius", &Guidance::_pointerRadius);
    b.Field("_edgeArrow", &Guidance::_edgeArrow);
    b.Field("_priceFormat", &Guidance::_priceFormat);
    b.Field("_edgeInset", &Guidance::_edgeInset);
    b.Field("_edgeInsetTop", &Guidance::_edgeInsetTop);
}

void Guidance::Configure(IntVariable* progress, InventoryManager* inventory, IntVariable* money,
                         std::vector<GuidanceStep> steps, Transform* marker, Transform* pointer,
                         UIText* hint) {
    _progress = progress;
    _inventory = inventory;
    _money = money;
    _steps = std::move(steps);
    _marker = marker;
    _pointer = pointer;
    _hint = hint;
}

void Guidance::OnCreate() {
    for (GuidanceStep& step : _steps) {
        // A step may name a child of its target; it is looked up once here, and from then on
        // target is the child itself. If the child is missing the target becomes null, and
        // SkipMissingTargets passes over the step.
        if (!step.target || step.child.empty()) continue;
        Transform* found = step.target->transform()->Find(step.child);
        if (!found)
            Log::Error("Guidance step '" + step.hint + "': no '" + step.child + "' below its target.", this);
        step.target = found ? found->gameObject() : nullptr;
    }
    if (!_progress) Log::Error("Guidance has no _progress to keep.", this);
    if (!_inventory) Log::Error("Guidance has no _inventory: picking up never ends a step.", this);
    if (!_money) Log::Error("Guidance has no _money: selling and paying never end a step.", this);
}

int32_t Guidance::CurrentStep() const {
    const int32_t count = static_cast<int32_t>(_steps.size());
    // Without a progress variable the guidance counts as done, so code behind a Done check can use
    // _progress without testing it again.
    if (!_progress) return count;
    const int32_t at = _progress->RuntimeValue();
    // The stored value can lie outside the list, for instance when the list has become shorter.
    // With 5 steps, 7 gives 5, which is done, and -2 gives 0.
    return at < 0 ? 0 : (at > count ? count : at);
}

bool Guidance::Done() const {
    return CurrentStep() >= static_cast<int32_t>(_steps.size());
}

Vec3 Guidance::TargetPosition() const {
    // Past the last step there is no entry to index.
    if (Done()) return Vec3(0.f);
    const GuidanceStep& step = _steps[static_cast<size_t>(CurrentStep())];
    return (step.target ? step.target->transform()->Position() : Vec3(0.f)) + step.offset;
}

void Guidance::OnEnable() {
    Listen(true);
    SkipMissingTargets();
    Show();
}

void Guidance::OnDisable() {
    Listen(false);
}

void Guidance::Listen(bool on) {
    // A second call with the same state must not subscribe the handlers twice or remove them
    // twice.
    if (on == _listening) return;
    _listening = on;
    if (_inventory) {
        // An item can arrive in either part of the inventory, so both are listened to.
        for (InventoryBase* part : {static_cast<InventoryBase*>(&_inventory->Visible()),
                                    static_cast<InventoryBase*>(&_inventory->Invisible())}) {
            if (on) {
                part->PickableAdded.Subscribe<&Guidance::OnPickedUp>(this);
            } else {
                part->PickableAdded.Unsubscribe<&Guidance::OnPickedUp>(this);
            }
        }
    }
    if (_money) {
        // Read afresh, so that money gained or spent while the guidance was disabled is not taken
        // for a sale or a payment at the next change.
        _lastMoney = _money->RuntimeValue();
        if (on) {
            _money->ValueChanged.Subscribe<&Guidance::OnMoney>(this);
        } else {
            _money->ValueChanged.Unsubscribe<&Guidance::OnMoney>(this);
        }
    }
    // A restore of the save (or an edit) moves the guidance on or back.
    if (_progress) {
        if (on) {
            _progress->ValueChanged.Subscribe<&Guidance::OnProgress>(this);
        } else {
            _progress->ValueChanged.Unsubscribe<&Guidance::OnProgress>(this);
        }
    }
}

void Guidance::OnPickedUp(PickableDefinition*) {
    Did(GuidanceTrigger::PickUp);
}

void Guidance::OnMoney(int32_t value) {
    const int32_t before = _lastMoney;
    // Stored before Did runs, so that a further change of money during it is compared with the new
    // balance. Going from 50 to 80 counts as a sale, from 80 to 60 as a payment, and an unchanged
    // value as neither.
    _lastMoney = value;
    if (value > before) Did(GuidanceTrigger::Sale);
    if (value < before) Did(GuidanceTrigger::Payment);
}

void Guidance::OnProgress(int32_t) {
    Show();
}

// Only the step shown ends; doing a later thing early does not skip ahead.
void Guidance::Did(GuidanceTrigger trigger) {
    // Done is tested first because CurrentStep then equals the size of _steps and must not be used
    // as an index.
    if (Done() || _steps[static_cast<size_t>(CurrentStep())].doneWhen != trigger) return;
    _progress->SetRuntimeValue(CurrentStep() + 1);
    // The next goal may already be met or its target gone, so it is checked before anything is
    // shown.
    SkipMissingTargets();
    Show();
}

// Passes over steps whose target is gone and goals already reached (a purchase made, a place seen).
void Guidance::SkipMissingTargets() {
    while (!Done()) {
        const GuidanceStep& step = _steps[static_cast<size_t>(CurrentStep())];
        const GameObject* target = step.target;
        // An inactive target normally ends its step, but a purchase is kept, because its price tag
        // may still be waiting to appear.
        const bool gone = !target || target->DestroyPending() ||
                          (!target->ActiveInHierarchy() && step.doneWhen != GuidanceTrigger::Bought);
        if (!gone && !Reached(step)) return;
        // One step at a time, so each step in between gets its own check; the loop ends at the
        // first open goal or at the end of the list.
        _progress->SetRuntimeValue(CurrentStep() + 1);
    }
}

bool Guidance::Reached(const GuidanceStep& step) const {
    if (!step.target) return false;
    if (step.doneWhen == GuidanceTrigger::Bought) {
        // A SavedUnlock can be bought repeatedly, so the step asks for a count: with level 2, one
        // purchase is not enough. It takes precedence over a seller on the same object.
        if (const auto* unlock = step.target->GetComponent<SavedUnlock>())
            return unlock->TimesUnlocked() >= step.level;
        if (const auto* stand = step.target->GetComponent<GatheringToolSeller>()) return stand->IsOwned();
        return false;
    }
    if (step.doneWhen == GuidanceTrigger::Visited && _inventory) {
        // Measured along the ground from the inventory's object, ignoring height. Squares are
        // compared to save the root: with radius 3, an offset of 2 by 2 gives 8, which is within
        // 9.
        Vec3 to = step.target->transform()->Position() + step.offset - _inventory->transform()->Position();
        to.y = 0.f;
        return to.x * to.x + to.z * to.z <= step.radius * step.radius;
    }
    // The remaining triggers are moments, not states, so they cannot be polled and end only
    // through Did.
    return false;
}

// A purchase whose price tag is not out yet (it opens with an earlier one).
bool Guidance::Waiting(const GuidanceStep& step) const {
    return step.doneWhen == GuidanceTrigger::Bought && step.target && !step.target->ActiveInHierarchy();
}

int32_t Guidance::CurrentPrice() const {
    // -1 stands for no price, which keeps it apart from a price of 0.
    if (Done()) return -1;
    const GuidanceStep& step = _steps[static_cast<size_t>(CurrentStep())];
    if (step.doneWhen != GuidanceTrigger::Bought || !step.target) return -1;
    // Only the unpaid part: a price of 100 with 30 already collected shows as 70.
    if (const auto* unlocker = step.target->GetComponent<Unlocker>())
        return unlocker->RequiredResource() - unlocker->CollectedResource();
    if (const auto* stand = step.target->GetComponent<GatheringToolSeller>()) return stand->Price();
    return -1;
}

bool Guidance::EdgeArrowShown() const {
    return _edgeArrow && _edgeArrow->gameObject()->ActiveSelf();
}

void Guidance::Show() {
    // Remembered so that OnLateUpdate can notice when the price tag appears or goes away and call
    // Show again.
    _waiting = !Done() && Waiting(_steps[static_cast<size_t>(CurrentStep())]);
    const bool shown = !Done() && !_waiting;
    if (_marker) _marker->gameObject()->SetActive(shown);
    if (_hint) {
        (_hintPanel ? _hintPanel : _hint->gameObject())->SetActive(shown);
        // No step has the index -1, so this forces ShowGoalLine to write the text again.
        _shownStep = -1;
        if (shown) ShowGoalLine();
    }
    // The pointer and the edge arrow are only switched off here; whether they are on depends on
    // distance and view, which OnLateUpdate decides.
    if (_pointer && !shown) _pointer->gameObject()->SetActive(false);
    if (_edgeArrow && !shown) _edgeArrow->gameObject()->SetActive(false);
    // Places everything at once, so the marker does not appear at the previous goal first.
    if (shown) OnLateUpdate();
}

// The hint, and for a purchase what is still to pay; written again only when either changes.
void Guidance::ShowGoalLine() {
    if (!_hint || Done()) return;
    const int32_t step = CurrentStep();
    const int32_t price = CurrentPrice();
    const uint32_t language = StringTable::Version();
    // The language version is part of the comparison because a switch of language changes the text
    // while step and price stay the same.
    if (step == _shownStep && price == _shownPrice && language == _shownLanguage) return;
    _shownStep = step;
    _shownPrice = price;
    _shownLanguage = language;
    const std::string& goal = StringTable::Translate(_steps[static_cast<size_t>(step)].hint);
    // A price of 0 still uses the price format; only goals without a price show the bare hint.
    if (price < 0) {
        _hint->SetText(goal);
        return;
    }
    _hint->SetText(StringTable::Format(_priceFormat, {goal, std::to_string(price)}));
}

// After everyone moved: goals reached by the town's state move the guidance on; the marker bobs over
// the target, the pointer lies on the ground by the player turned towards it, and the edge arrow shows
// the way to a target off screen.
void Guidance::OnLateUpdate() {
    if (Done()) return;
    const int32_t before = CurrentStep();
    SkipMissingTargets();
    // Show calls back into this method with _waiting brought up to date, so this pass has to stop
    // after it.
    if (Done() || CurrentStep() != before ||
        _waiting != Waiting(_steps[static_cast<size_t>(CurrentStep())])) {
        Show();
        return;
    }
    if (_waiting) return;
    ShowGoalLine();
    const Vec3 target = TargetPosition();
    if (_marker) {
        // Unscaled time keeps the marker moving while the game is paused. At 0.8 bobs per second
        // one full bob takes 1.25 seconds, reaching _bobHeight above and below the middle.
        const float bob =
            _bobHeight * std::sin(kTwoPi * kBobsPerSecond * static_cast<float>(Time::UnscaledNow()));
        _marker->SetPosition(target + Vec3(0.f, _markerHeight + bob, 0.f));
    }
    PlaceEdgeArrow(target);
    if (!_pointer || !_inventory) return;
    const Vec3 player = _inventory->transform()->Position();
    Vec3 to = target - player;
    to.y = 0.f;
    const float distance = std::sqrt(to.x * to.x + to.z * to.z);
    const bool far = distance > _pointerDistance;
    if (_pointer->gameObject()->ActiveSelf() != far) _pointer->gameObject()->SetActive(far);
    // Also keeps a zero distance out of the division below, provided _pointerDistance is not
    // negative.
    if (!far) return;
    const Vec3 direction = to / distance;
    _pointer->SetPosition(player + direction * _pointerRadius + Vec3(0.f, 0.05f, 0.f));
    // The arguments are x then z, so a yaw of 0 faces along +z and a direction of (1, 0, 0) gives
    // 90 degrees.
    _pointer->SetEulerAngles(Vec3(0.f, std::atan2(direction.x, direction.z) * kDegrees, 0.f));
}

// Off screen, the goal's direction from the screen's middle meets the inset edge; the arrow lies on the
// ground under that point of the screen, turned towards the goal.
void Guidance::PlaceEdgeArrow(const Vec3& target) {
    if (!_edgeArrow) return;
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // A share of the height is used for the sides too, so the margins are equally wide in pixels.
    // On a 1920 by 1080 screen an inset of 0.1 is 108 pixels, giving left 108 and right 1812.
    const float inset = _edgeInset * height;
    const float left = inset, right = width - inset, bottom = inset, top = height - _edgeInsetTop * height;
    // The marker over the goal in view is enough; the arrow is for a goal whose marker is not.
    const Vec3 seen = camera->WorldToScreenPoint(target + Vec3(0.f, _markerHeight, 0.f));
    const bool onScreen =
        seen.z > 0.f && seen.x >= left && seen.x <= right && seen.y >= bottom && seen.y <= top;
    // The arrow should be active exactly when the marker is out of view, so equal values mean it
    // has to be switched.
    if (_edgeArrow->gameObject()->ActiveSelf() == onScreen) _edgeArrow->gameObject()->SetActive(!onScreen);
    // Insets that use up the whole screen leave no edge to place the arrow on.
    if (onScreen || right <= left || top <= bottom) return;
    const Vec2 middle((left + right) * 0.5f, (bottom + top) * 0.5f);
    Vec2 way = Vec2(seen.x, seen.y) - middle;
    if (seen.z <= 0.f) way = -way;  // behind the camera the projection is mirrored
    // A goal projected onto the middle gives no direction to follow, so the arrow goes to the
    // bottom edge.
    if (std::abs(way.x) < 1e-3f && std::abs(way.y) < 1e-3f) way = Vec2(0.f, -1.f);
    // sx and sy are the factors that stretch the direction to the side edge and to the top or
    // bottom edge; the smaller one meets its edge first. With half sizes of 852 and 432, a
    // direction of (1704, 432) gives 0.5 and 1, so the point lies 852 across and 216 up from the
    // middle. The huge value takes an axis without movement out of the choice.
    const float sx = std::abs(way.x) > 1e-6f ? (right - middle.x) / std::abs(way.x) : 1e9f;
    const float sy = std::abs(way.y) > 1e-6f ? (top - middle.y) / std::abs(way.y) : 1e9f;
    const Vec2 edge = middle + way * std::min(sx, sy);
    const Ray ray = camera->ScreenPointToRay(edge);
    const float groundY = (_inventory ? _inventory->transform()->Position().y : 0.f) + kArrowHeight;
    // A level or rising ray never meets the ground plane, and dividing by its y would give a point
    // far away or behind the camera. The arrow keeps its last position.
    if (ray.direction.y > -1e-4f) return;  // the edge looks over the horizon
    // Follows the ray until it reaches the ground height: from y 10 with a direction y of -0.5 to
    // a height of 0.3 takes 19.4 lengths of the direction.
    const Vec3 at = ray.origin + ray.direction * ((groundY - ray.origin.y) / ray.direction.y);
    Vec3 to = target - at;
    to.y = 0.f;
    _edgeArrow->SetPosition(at);
    // With the arrow right at the goal there is no direction to turn to, so it keeps its last
    // rotation.
    if (to.x * to.x + to.z * to.z > 1e-6f)
        _edgeArrow->SetEulerAngles(Vec3(0.f, std::atan2(to.x, to.z) * kDegrees, 0.f));
}

}  // namespace qv
