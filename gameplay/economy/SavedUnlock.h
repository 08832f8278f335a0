#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

namespace qv {

class GameObject;
class IntVariable;
class Unlocker;
template <class T>
class TypeBuilder;

// Keeps what an unlocker bought across restarts. The unlocker's event calls Unlock, which counts the
// purchase in a saved value and applies its effects: the objects to show and the bound event (an
// upgrade, say). At the next start the effects are applied again once per saved purchase, and an
// unlocker that works only once is put away, so the scene comes back as the player left it while the
// buildings themselves save nothing. A repeatable purchase can be made at most _maxTimesUnlocked times
// (then its unlocker is put away too), which also bounds the work of applying it again at a start; a saved
// count outside what the unlock allows is clamped, and the clamp logged. A repeatable purchase may grow in
// price: after n purchases its unlocker asks the price it was configured with times _priceGrowth^n.
class SavedUnlock : public Component {
  public:
    const char* TypeName() const override { return "SavedUnlock"; }

    void OnCreate() override;
    void OnStart() override;

    // One more purchase: counted and applied.
    void Unlock();
    // The effects of one purchase.
    void Apply();

    int32_t TimesUnlocked() const;
    // 1 for an unlocker that works only once, else _maxTimesUnlocked.
    int32_t MaxTimesUnlocked() const;
    void SetMaxTimesUnlocked(int32_t times) { _maxTimesUnlocked = times; }
    void SetTimesUnlocked(IntVariable* value) { _timesUnlocked = value; }
    void SetUnlocker(Unlocker* unlocker) { _unlocker = unlocker; }
    void SetUnlockedObjects(std::vector<GameObject*> objects) { _unlockedObjects = std::move(objects); }
    BoundEvent& OnApplied() { return _onApplied; }
    // The price of the purchase after `times` earlier ones.
    int32_t PriceAfter(int32_t times) const;
    float PriceGrowth() const { return _priceGrowth; }
    void SetPriceGrowth(float growth) { _priceGrowth = growth; }
    Unlocker* GetUnlocker() const { return _unlocker; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SavedUnlock>& b);
    int32_t ClampSavedCount();
    void PutAwayWhenSoldOut(int32_t times);
    void AskNextPrice(int32_t times);

    // Saved count of purchases; must be in the save manager's list.
    IntVariable* _timesUnlocked = nullptr;
    // The unlocker whose purchases these are; one that works only once is hidden when already bought.
    Unlocker* _unlocker = nullptr;
    std::vector<GameObject*> _unlockedObjects;
    BoundEvent _onApplied;
    // How often a repeatable purchase can be made.
    int32_t _maxTimesUnlocked = 100;
    // Each purchase of a repeatable unlock multiplies its price by this (1: the price stays).
    float _priceGrowth = 1.f;
    // The unlocker's price as configured, taken when created.
    int32_t _basePrice = 0;
};

}  // namespace qv
