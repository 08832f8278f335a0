#pragma once
#include <cstdint>

#include "gameplay/data/Saveable.h"

namespace qv {

// A persistent 32-bit counter. Asset menu: "QuorviaEngine/Data/IntVariable".
class IntVariable : public Saveable<int32_t> {
  public:
    // An absent state means the initial value; anything but a 32-bit integer throws InvalidCastError.
    void RestoreState(const SaveState& state) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<IntVariable>& b) { b.Base<Saveable<int32_t>>(); }
};

}  // namespace qv
