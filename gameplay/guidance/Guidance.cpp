/*
 * Turns changes of the inventory, the money and the progress value into steps of the guidance, and
 * draws the current one. While enabled, Listen keeps the handlers subscribed; pick-ups and money
 * changes go to Did, which raises _progress if they match the current step, passes over steps
 * without a usable target and calls Show. The place in the list is read back from _progress
 * through CurrentStep, so a change from outside needs only a redraw. OnLateUpdate then moves the
 * marker and the pointer.
 */
#include "gameplay/guidance/Guidance.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIText.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/inventory/InventoryManager.h"

namespace qv {

namespace {
constexpr float kBobsPerSecond = 0.8f;
constexpr float kTwoPi = 6.2831853f;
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
    if (!_progress) Log::Error("Guidance has no _progress to keep.", this);
    if (!_inventory) Log::Error("Guidance has no _inventory: picking up never ends a step.", this);
    if (!_money) Log::Error("Guidance has no _money: selling and paying never end a step.", this);
}

int32_t Guidance::CurrentStep() const {
    const int32_t count = static_cast<int32_t>(_steps.size());
    if (!_progress) return count;
    const int32_t at = _progress->RuntimeValue();
    // With three steps, a value of -1 gives 0 and 7 gives 3, which Done reads as finished; an
    // empty list is done from the start.
    return at < 0 ? 0 : (at > count ? count : at);
}

bool Guidance::Done() const {
    return CurrentStep() >= static_cast<int32_t>(_steps.size());
}

Vec3 Guidance::TargetPosition() const {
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
    // Keeps the subscriptions paired: a second call with the same value would otherwise subscribe
    // the handlers twice.
    if (on == _listening) return;
    _listening = on;
    if (_inventory) {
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
        // Read afresh on subscribing, so that money gained or spent while disabled is not taken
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
    // Stored before Did runs, so a money change set off by the end of a step is compared with this
    // value. From 50 to 30 is a payment, from 30 to 45 a sale.
    _lastMoney = value;
    if (value > before) Did(GuidanceTrigger::Sale);
    if (value < before) Did(GuidanceTrigger::Payment);
}

void Guidance::OnProgress(int32_t) {
    Show();
}

// Only the step shown ends; doing a later thing early does not skip ahead.
void Guidance::Did(GuidanceTrigger trigger) {
    // Done is tested first: past the last step CurrentStep equals the list's size and must not
    // index it. It is also true without _progress, so the write below never meets a null.
    if (Done() || _steps[static_cast<size_t>(CurrentStep())].doneWhen != trigger) return;
    _progress->SetRuntimeValue(CurrentStep() + 1);
    SkipMissingTargets();
    Show();
}

void Guidance::SkipMissingTargets() {
    while (!Done()) {
        const GameObject* target = _steps[static_cast<size_t>(CurrentStep())].target;
        if (target && target->ActiveInHierarchy() && !target->DestroyPending()) return;
        // The skip is written to _progress, so a step passed over does not come back when its
        // target appears later.
        _progress->SetRuntimeValue(CurrentStep() + 1);
    }
}

void Guidance::Show() {
    const bool shown = !Done();
    if (_marker) _marker->gameObject()->SetActive(shown);
    if (_hint) {
        (_hintPanel ? _hintPanel : _hint->gameObject())->SetActive(shown);
        if (shown) _hint->SetText(_steps[static_cast<size_t>(CurrentStep())].hint);
    }
    // Only switched off here; whether it shows depends on the distance, which OnLateUpdate checks.
    if (_pointer && !shown) _pointer->gameObject()->SetActive(false);
    if (shown) OnLateUpdate();
}

// After everyone moved: the marker bobs over the target, the pointer lies on the ground by the player,
// turned towards it.
void Guidance::OnLateUpdate() {
    if (Done()) return;
    const Vec3 target = TargetPosition();
    if (_marker) {
        const float bob =
            _bobHeight * std::sin(kTwoPi * kBobsPerSecond * static_cast<float>(Time::UnscaledNow()));
        _marker->SetPosition(target + Vec3(0.f, _markerHeight + bob, 0.f));
    }
    if (!_pointer || !_inventory) return;
    const Vec3 player = _inventory->transform()->Position();
    Vec3 to = target - player;
    // Flattened, so that a difference in height neither brings the pointer up nor tilts it.
    to.y = 0.f;
    const float distance = std::sqrt(to.x * to.x + to.z * to.z);
    const bool far = distance > _pointerDistance;
    if (_pointer->gameObject()->ActiveSelf() != far) _pointer->gameObject()->SetActive(far);
    // With a _pointerDistance of zero or more, the distance is above zero from here on and can be
    // divided by.
    if (!far) return;
    const Vec3 direction = to / distance;
    _pointer->SetPosition(player + direction * _pointerRadius + Vec3(0.f, 0.05f, 0.f));
    // Degrees of turn from +z towards +x: a target straight along +x gives atan2(1, 0), which is
    // 90.
    _pointer->SetEulerAngles(Vec3(0.f, std::atan2(direction.x, direction.z) * 57.29578f, 0.f));
}

}  // namespace qv
