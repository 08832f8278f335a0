#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "gameplay/gathering/Threshold.h"

namespace qv {

// The damage steps of a source. Configured as increments (_value); Initialize turns them into running
// totals (_calculatedValue), so that a range of damage can be looked up as the thresholds it crosses.
class HitPointThreshold {
  public:
    void Initialize();
    // The total damage a source can take; 0 without thresholds.
    int32_t GetMaxHitPoint() const;
    // Reward items earned by going from damage `from` to damage `to`: the counts of every threshold
    // reached at `to` but not yet at `from`.
    int32_t GetOutputCount(int32_t from, int32_t to) const;

    const std::vector<Threshold>& Value() const { return _value; }
    const std::vector<Threshold>& CalculatedValue() const { return _calculatedValue; }
    int32_t TotalHitPoint() const { return _totalHitPoint; }
    // Configuration, for tests and tools; call Initialize afterwards.
    void SetValue(std::vector<Threshold> value) { _value = std::move(value); }

    static void Reflect(TypeBuilder<HitPointThreshold>& b);

  private:
    std::vector<Threshold> _value;
    std::vector<Threshold> _calculatedValue;
    int32_t _totalHitPoint = 0;
};

}  // namespace qv
