/*
 * Turns damage increments into running totals and counts the rewards between two damage values.
 * Initialize must run after each change to the increments, since both lookups read only the
 * totals.
 */
#include "gameplay/gathering/HitPointThreshold.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

void Threshold::Reflect(TypeBuilder<Threshold>& b) {
    b.Field("HitPoint", &Threshold::HitPoint);
    b.Field("PickableSpawnCount", &Threshold::PickableSpawnCount);
}

void HitPointThreshold::Reflect(TypeBuilder<HitPointThreshold>& b) {
    b.Field("_value", &HitPointThreshold::_value);
}

void HitPointThreshold::Initialize() {
    _totalHitPoint = 0;
    _calculatedValue.clear();
    _calculatedValue.reserve(_value.size());
    for (const Threshold& step : _value) {
        _totalHitPoint += step.HitPoint;
        _calculatedValue.push_back({_totalHitPoint, step.PickableSpawnCount});
    }
}

int32_t HitPointThreshold::GetMaxHitPoint() const {
    return _calculatedValue.empty() ? 0 : _calculatedValue.back().HitPoint;
}

// Finds the last threshold reached at each end, -1 for none, and adds the counts after the first
// up to the second. With totals 30, 60, 100 and counts 1, 1, 3, going from 20 to 70 gives indices
// -1 and 1, so 2 items; equal or falling damage gives 0.
int32_t HitPointThreshold::GetOutputCount(int32_t from, int32_t to) const {
    int a = -1, b = -1;
    for (int i = 0; i < static_cast<int>(_calculatedValue.size()); ++i) {
        if (from >= _calculatedValue[static_cast<size_t>(i)].HitPoint) a = i;
        if (to >= _calculatedValue[static_cast<size_t>(i)].HitPoint) b = i;
    }
    int32_t count = 0;
    for (int i = a + 1; i <= b; ++i) count += _calculatedValue[static_cast<size_t>(i)].PickableSpawnCount;
    return count;
}

}  // namespace qv
