#pragma once
#include <cstdint>

#include "gameplay/data/Saveable.h"

namespace qv {

// A persistent 32-bit counter. Asset menu: "QuorviaEngine/Data/IntVariable".
class IntVariable : public Saveable<int32_t> {
  public:
    // An absent state means the initial value; anything but a 32-bit integer throws InvalidCastError. A
    // saved value below the minimum (a balance cannot be negative) is raised to it, with a warning.
    void RestoreState(const SaveState& state) override;

    int32_t Minimum() const { return _minimum; }
    void SetMinimum(int32_t minimum) { _minimum = minimum; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<IntVariable>& b) {
        b.Base<Saveable<int32_t>>();
        b.Field("_minimum", &IntVariable::_minimum);
    }

    // Configuration: the least value a saved state may give; none by default.
    int32_t _minimum = INT32_MIN;
};

}  // namespace qv
