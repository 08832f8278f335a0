#include "gameplay/economy/SavedUnlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/Unlocker.h"

namespace qv {

QV_REGISTER_COMPONENT(SavedUnlock)
QV_REGISTER_METHOD(SavedUnlock, Unlock)
QV_REGISTER_METHOD(SavedUnlock, Apply)

void SavedUnlock::Reflect(TypeBuilder<SavedUnlock>& b) {
    b.Field("_timesUnlocked", &SavedUnlock::_timesUnlocked).Required();
    b.Field("_unlocker", &SavedUnlock::_unlocker);
    b.Field("_unlockedObjects", &SavedUnlock::_unlockedObjects);
    b.Field("_onApplied", &SavedUnlock::_onApplied);
}

void SavedUnlock::OnCreate() {
    if (!_timesUnlocked) Log::Error("SavedUnlock has no _timesUnlocked to keep its purchases in.", this);
}

void SavedUnlock::OnStart() {
    const int32_t bought = TimesUnlocked();
    for (int32_t i = 0; i < bought; ++i) Apply();
    if (bought > 0 && _unlocker && !_unlocker->WorkMultipleTimes()) _unlocker->gameObject()->SetActive(false);
}

void SavedUnlock::Unlock() {
    if (_timesUnlocked) _timesUnlocked->SetRuntimeValue(_timesUnlocked->RuntimeValue() + 1);
    Apply();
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
