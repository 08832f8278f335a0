/*
 * Takes the stockpiler's work timer as the sign of work and eases the turning speed towards full
 * or zero.
 */
#include "gameplay/processors/transformers/SpinWhileWorking.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "gameplay/processors/transformers/PickableTransformerStockpiler.h"

namespace qv {

void SpinWhileWorking::Reflect(TypeBuilder<SpinWhileWorking>& b) {
    b.Field("_stockpiler", &SpinWhileWorking::_stockpiler);
    b.Field("_degreesPerSecond", &SpinWhileWorking::_degreesPerSecond);
}

void SpinWhileWorking::OnCreate() {
    if (!_stockpiler) Log::Error("SpinWhileWorking has no transformer", this);
}

void SpinWhileWorking::OnUpdate() {
    const PickableTransformerStockpiler* stockpiler = _stockpiler.get();
    if (!stockpiler) return;
    const float timer = stockpiler->CurrentTimer();
    // A timer set back to 0 after an item also counts as a change, so the spin carries on between
    // items. While it stands still, as when input runs out, the target is 0.
    const bool working = timer != _lastTimer;
    _lastTimer = timer;
    // Up to speed and down again in about half a second.
    const float dt = Time::DeltaTime();
    const float target = working ? _degreesPerSecond : 0.f;
    // With 90 degrees per second and a frame of 0.1 s the step is 18, so full speed takes five
    // frames. The absolute value lets a negative setting spin the other way.
    const float step = 2.f * std::abs(_degreesPerSecond) * dt;
    _speed = _speed < target ? std::min(target, _speed + step) : std::max(target, _speed - step);
    if (_speed != 0.f) transform()->Rotate(Vec3(0.f, 0.f, _speed * dt));
}

}  // namespace qv
