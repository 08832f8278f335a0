#pragma once
#include <cstdint>

#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace qv {

class InventoryManager;
class PickableDefinition;
class ResourceSpender;
class SoundEffect;
class UIImage;
class UIText;
template <class T>
class TypeBuilder;

// A price tag on the ground. While the player stands in its trigger, the player's balance of a resource
// is counted into the price at a steady pace; when the price is paid the designer-bound event fires and
// the unlocker goes away, or, when it works multiple times, starts over at the same price. What is
// paid stays paid while the unlocker exists, so a price can be paid over several visits.
class Unlocker : public Component {
  public:
    const char* TypeName() const override { return "Unlocker"; }

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // A new price, with the progress cleared. Bound by scene events; a price below 1 is logged and
    // taken as 1.
    void SetRequiredResource(int32_t requiredResource);
    // Stops a running payment; what has been paid stays.
    void StopSpending();
    // The counting tween's update: x is the amount paid so far.
    void SpendMoney(int x);
    // Waits for the actor to stand still, then starts counting its balance into the price.
    Routine CheckInventory(Ref<InventoryManager> inventoryManager);

    int32_t RequiredResource() const { return _requiredResource; }
    int32_t CollectedResource() const { return _collectedResource; }
    bool WorkMultipleTimes() const { return _workMultipleTimes; }
    PickableDefinition* NeededResource() const { return _neededResource; }
    float SpendingSpeed() const { return _spendingSpeed; }
    // Whether the counting tween is running.
    bool IsSpending() const { return _spendingTween.IsActive(); }
    BoundEvent& OnUnlocked() { return _onUnlocked; }

    void SetNeededResource(PickableDefinition* resource) { _neededResource = resource; }
    void SetSpendingSpeed(float seconds) { _spendingSpeed = seconds; }
    void SetSpendingSpeedCurve(Ease ease) { _spendingSpeedCurve = ease; }
    void SetWorkMultipleTimes(bool again) { _workMultipleTimes = again; }
    void SetResourceCountText(UIText* text) { _resourceCountText = text; }
    void SetProgressBar(UIImage* bar) { _progressBar = bar; }
    void SetUnlockedSound(SoundEffect* sound) { _unlockedSound = sound; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<Unlocker>& b);
    bool CanSpend() const;
    void ShowRemaining();
    void Unlock();

    // "This will be called when enough resource spent."
    BoundEvent _onUnlocked;
    // "Text which shows how much resource do we have need to unlock."
    UIText* _resourceCountText = nullptr;
    // "Image which shows how much resource do we have need to unlock."
    UIImage* _progressBar = nullptr;
    // Spending. "Resource to spend when unlocking."
    PickableDefinition* _neededResource = nullptr;
    Ease _spendingSpeedCurve = Ease::Linear;
    float _spendingSpeed = 2.f;
    // "Amount of resource needed for unlocking."
    int32_t _requiredResource = 100;
    // "If true, then it will be locked again when it's unlocked so it can be unlocked multiple times."
    bool _workMultipleTimes = false;
    // Heard when the price is paid.
    SoundEffect* _unlockedSound = nullptr;

    Ref<InventoryManager> _inventoryManager;
    Ref<ResourceSpender> _resourceSpender;
    TweenHandle _spendingTween;
    RoutineHandle _cor;
    WaitSeconds _waitForSeconds{0.1f};
    int32_t _previousResourceSpentAmount = 0;
    int32_t _collectedResource = 0;
};

}  // namespace qv
