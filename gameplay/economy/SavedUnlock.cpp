/*
 * Counts purchases as they happen and replays the saved ones at start. OnCreate repairs the
 * configured numbers and notes the base price, which OnStart relies on when it clamps the saved
 * count, calls Apply once per purchase, and then hides a sold-out unlocker and sets the next
 * price. Unlock takes the same steps for one new purchase after raising the count, while Apply
 * leaves the count alone, so a replay buys nothing.
 */
#include "gameplay/economy/SavedUnlock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/EditorRange.h"
#include "gameplay/economy/Unlocker.h"

namespace qv {

void SavedUnlock::Reflect(TypeBuilder<SavedUnlock>& b) {
    b.Field("_timesUnlocked", &SavedUnlock::_timesUnlocked).Required();
    b.Field("_unlocker", &SavedUnlock::_unlocker);
    b.Field("_unlockedObjects", &SavedUnlock::_unlockedObjects);
    b.Field("_onApplied", &SavedUnlock::_onApplied);
    b.Field("_maxTimesUnlocked", &SavedUnlock::_maxTimesUnlocked);
    b.Field("_priceGrowth", &SavedUnlock::_priceGrowth);
    b.Method<&SavedUnlock::Unlock>("Unlock");
    b.Method<&SavedUnlock::Apply>("Apply");
}

void SavedUnlock::OnCreate() {
    if (!_timesUnlocked) Log::Error("SavedUnlock has no _timesUnlocked to keep its purchases in.", this);
    _maxTimesUnlocked = RepairToRange(_maxTimesUnlocked, 1, INT32_MAX, "_maxTimesUnlocked", this);
    _priceGrowth = RepairToRange(_priceGrowth, 1.f, 10.f, "_priceGrowth", this);
    // Taken before AskNextPrice first changes the unlocker's price; otherwise the growth would be
    // applied to a price that had already grown.
    if (_unlocker) _basePrice = _unlocker->RequiredResource();
}

void SavedUnlock::OnStart() {
    const int32_t bought = ClampSavedCount();
    for (int32_t i = 0; i < bought; ++i) Apply();
    PutAwayWhenSoldOut(bought);
    AskNextPrice(bought);
}

void SavedUnlock::Unlock() {
    // Without a saved value the purchase still takes effect, but it is not counted and the limit
    // is not checked.
    if (_timesUnlocked) {
        const int32_t before = _timesUnlocked->RuntimeValue();
        if (before >= MaxTimesUnlocked()) {
            Log::Error("SavedUnlock was bought again after its last purchase (" + std::to_string(before) +
                           " of " + std::to_string(MaxTimesUnlocked()) + "); nothing is applied.",
                       this);
            return;
        }
        _timesUnlocked->SetRuntimeValue(std::max(0, before) + 1);
        Log::Info("Bought '" + _timesUnlocked->Name() + "' (" + std::to_string(TimesUnlocked()) + " of " +
                      std::to_string(MaxTimesUnlocked()) + ").",
                  this);
    }
    // Runs after the count is raised, so listeners of _onApplied that read TimesUnlocked see this
    // purchase included.
    Apply();
    PutAwayWhenSoldOut(TimesUnlocked());
    AskNextPrice(TimesUnlocked());
}

int32_t SavedUnlock::PriceAfter(int32_t times) const {
    // With a base of 100 and a growth of 1.5 the prices run 100, 150, 225, then 337.5 rounded to
    // 338.
    const double price = std::round(static_cast<double>(_basePrice) *
                                    std::pow(static_cast<double>(_priceGrowth), std::max(0, times)));
    return static_cast<int32_t>(std::clamp(price, 1.0, static_cast<double>(INT32_MAX)));
}

// Called from within the unlocker's own completion for a repeated purchase: the unlocker starts over at
// the price set here.
void SavedUnlock::AskNextPrice(int32_t times) {
    // A growth of exactly 1 leaves the unlocker's price untouched, even one set from elsewhere.
    if (!_unlocker || !_unlocker->WorkMultipleTimes() || _priceGrowth == 1.f) return;
    _unlocker->SetRequiredResource(PriceAfter(times));
}

int32_t SavedUnlock::MaxTimesUnlocked() const {
    return _unlocker && !_unlocker->WorkMultipleTimes() ? 1 : _maxTimesUnlocked;
}

// A saved count comes from a file: it may name more purchases than the unlock allows, or fewer than none.
int32_t SavedUnlock::ClampSavedCount() {
    if (!_timesUnlocked) return 0;
    const int32_t saved = _timesUnlocked->RuntimeValue();
    const int32_t allowed = std::clamp(saved, 0, MaxTimesUnlocked());
    if (allowed != saved) {
        Log::Warning("The saved count " + std::to_string(saved) + " of '" + _timesUnlocked->Name() +
                         "' is outside what its unlock allows (0 to " + std::to_string(MaxTimesUnlocked()) +
                         "); using " + std::to_string(allowed) + ".",
                     this);
        // Written back so that Unlock counts on from the clamped number: 130 saved with 100
        // allowed becomes 100.
        _timesUnlocked->SetRuntimeValue(allowed);
    }
    return allowed;
}

void SavedUnlock::PutAwayWhenSoldOut(int32_t times) {
    // An unlocker with no purchases stays visible even if the limit was set to zero. Hiding it
    // during its own completion also makes its CanSpend fail, so no further payment begins.
    if (_unlocker && times > 0 && times >= MaxTimesUnlocked()) _unlocker->gameObject()->SetActive(false);
}

void SavedUnlock::Apply() {
    for (GameObject* go : _unlockedObjects)
        if (go) go->SetActive(true);
    _onApplied.Invoke();
}

int32_t SavedUnlock::TimesUnlocked() const {
    return _timesUnlocked ? _timesUnlocked->RuntimeValue() : 0;
}

}  // namespace qv
