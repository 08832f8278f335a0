/*
 * Takes payment bit by bit from an actor inside the trigger and fires _onUnlocked when the price
 * is met. OnTriggerEnter starts CheckInventory, which waits until the inventory is interactable
 * and then has a tween call SpendMoney with a rising total; the step that reaches the price calls
 * Unlock. Leaving, disabling, destroying and completing all end the payment through StopSpending,
 * which keeps _collectedResource, so a later payment continues where the last one stopped.
 */
#include "gameplay/economy/Unlocker.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/DecimalText.h"
#include "gameplay/economy/EditorRange.h"
#include "gameplay/economy/ResourceSpender.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/PickableDefinition.h"

namespace qv {

void Unlocker::Reflect(TypeBuilder<Unlocker>& b) {
    b.Field("_onUnlocked", &Unlocker::_onUnlocked);
    b.Field("_resourceCountText", &Unlocker::_resourceCountText);
    b.Field("_progressBar", &Unlocker::_progressBar);
    b.Field("_neededResource", &Unlocker::_neededResource);
    b.Field("_spendingSpeedCurve", &Unlocker::_spendingSpeedCurve);
    b.Field("_spendingSpeed", &Unlocker::_spendingSpeed);
    b.Field("_requiredResource", &Unlocker::_requiredResource);
    b.Field("_workMultipleTimes", &Unlocker::_workMultipleTimes);
    b.Field("_unlockedSound", &Unlocker::_unlockedSound);
    b.Method<&Unlocker::SetRequiredResource>("SetRequiredResource");
    b.Method<&Unlocker::StopSpending>("StopSpending");
}

void Unlocker::OnCreate() {
    _spendingSpeed = RepairToRange(_spendingSpeed, 0.f, 100.f, "_spendingSpeed", this);
    // The progress and the counting time are shares of the price.
    _requiredResource = RepairToRange(_requiredResource, 1, INT32_MAX, "_requiredResource", this);
    // This is only reported here; CanSpend tests the same two pointers before a payment starts,
    // which is why CheckInventory reads the variable unchecked.
    if (!_neededResource || !_neededResource->Variable())
        Log::Error("Unlocker needs a _neededResource with a Variable holding the balance.", this);
    // What the editor shows for a fresh unlocker.
    ShowRemaining();
    if (_progressBar) _progressBar->SetFillAmount(0.f);
}

void Unlocker::OnDisable() {
    StopSpending();
}

void Unlocker::OnDestroy() {
    StopSpending();
}

void Unlocker::OnTriggerEnter(Collider& other) {
    GameObject* actor = other.gameObject();
    auto* inventory = actor->GetComponent<InventoryManager>();
    auto* spender = actor->GetComponent<ResourceSpender>();
    if (!inventory || !spender) return;
    // A payment in progress belongs to the actor it was started for; never leave it running untracked.
    StopSpending();
    // Both outlast a single payment: SpendMoney charges this spender, and Unlock reuses the
    // inventory to begin the next purchase.
    _inventoryManager.Reset(inventory);
    _resourceSpender.Reset(spender);
    if (CanSpend()) _cor = StartRoutine(CheckInventory(_inventoryManager));
}

void Unlocker::OnTriggerExit(Collider& other) {
    GameObject* actor = other.gameObject();
    // Something that cannot pay must not interrupt a payment when it leaves the trigger.
    if (!actor->GetComponent<InventoryManager>() || !actor->GetComponent<ResourceSpender>()) return;
    StopSpending();
    _inventoryManager.Reset();
    _resourceSpender.Reset();
}

// The reference is passed by value so that the coroutine holds its own across the waits, and it is
// tested again after each one because the inventory may be gone by then.
Routine Unlocker::CheckInventory(Ref<InventoryManager> inventoryManager) {
    while (inventoryManager && !inventoryManager->IsInteractable()) co_await _waitForSeconds;
    if (!inventoryManager) co_return;
    // A balance below zero has nothing to give (counting towards it would pay money back).
    const int32_t balance = std::max(0, _neededResource->Variable()->RuntimeValue());
    // The balance is read once, so coins gained during the count do not extend it. The callback
    // holds a Ref, so a step arriving after this unlocker is gone does nothing.
    TweenHelper::SpendResource(_requiredResource, _collectedResource, balance, _spendingTween, _spendingSpeed,
                               _spendingSpeedCurve, [self = Ref<Unlocker>(this)](int x) {
                                   if (Unlocker* u = self.get()) u->SpendMoney(x);
                               });
}

void Unlocker::SpendMoney(int x) {
    ResourceSpender* spender = _resourceSpender.get();
    if (!spender) {
        // The payer is gone: nothing may be counted as paid that was not taken from a balance.
        StopSpending();
        return;
    }
    // The tween reports a total, not a step: with 20 paid of 50, an x of 27 takes 7, leaves 23 to
    // show and fills the bar to 0.54.
    const int32_t d = x - _previousResourceSpentAmount;
    spender->Spend(_neededResource, d, transform());
    _collectedResource += d;
    ShowRemaining();
    _previousResourceSpentAmount = x;
    if (_progressBar)
        _progressBar->SetFillAmount(static_cast<float>(_collectedResource) /
                                    static_cast<float>(_requiredResource));
    // Kept last because Unlock may zero both counters, which the lines above would overwrite. The
    // test is for equality, so the count has to land exactly on the price.
    if (_collectedResource == _requiredResource) Unlock();
}

void Unlocker::Unlock() {
    Audio::PlayEffectAt(_unlockedSound, transform()->Position());
    // Invoked before the reset below, so a price that a listener sets here, as SavedUnlock does,
    // is the one the next round uses.
    _onUnlocked.Invoke();
    StopSpending();
    if (_workMultipleTimes) {
        SetRequiredResource(_requiredResource);
        // A payer still standing inside causes no new OnTriggerEnter, so the next payment has to
        // start here.
        if (_inventoryManager && CanSpend()) _cor = StartRoutine(CheckInventory(_inventoryManager));
    } else {
        gameObject()->SetActive(false);
    }
}

// Ends the waiting and the counting alike, and clears both handles so that a repeated call finds
// nothing left to stop.
void Unlocker::StopSpending() {
    _spendingTween.Kill();
    _spendingTween = TweenHandle();
    if (!_cor.IsNull()) StopRoutine(_cor);
    _cor = RoutineHandle();
}

void Unlocker::SetRequiredResource(int32_t requiredResource) {
    if (requiredResource < 1) {
        Log::Error("Unlocker price must be at least 1; using 1.", this);
        requiredResource = 1;
    }
    // Both counters restart together: with the old total left at 50, a first x of 1 would give a
    // difference of -49. Any part payment is dropped.
    _previousResourceSpentAmount = 0;
    _collectedResource = 0;
    if (_progressBar) _progressBar->SetFillAmount(0.f);
    _requiredResource = requiredResource;
    ShowRemaining();
}

void Unlocker::ShowRemaining() {
    if (_resourceCountText) _resourceCountText->SetText(DecimalText(_requiredResource - _collectedResource));
}

bool Unlocker::CanSpend() const {
    // The activity check matters after _onUnlocked, whose listeners may have hidden this object.
    return _neededResource && _neededResource->Variable() && gameObject()->ActiveInHierarchy();
}

}  // namespace qv
