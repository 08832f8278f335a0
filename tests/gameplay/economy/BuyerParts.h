#pragma once
#include "engine/core/Component.h"
#include "gameplay/actors/IInteractor.h"

namespace qv::test {

// The buyer's owner in tests: stands still (interactable) until told to walk.
class StillSwitch : public Component, public IInteractor {
  public:
    const char* TypeName() const override { return "StillSwitch"; }
    bool IsInteractable() const override { return still; }
    bool still = true;
};

// A target for designer-bound events that counts its calls.
class UnlockCounter : public Component {
  public:
    const char* TypeName() const override { return "UnlockCounter"; }
    void Count() { ++count; }
    int count = 0;
};

}  // namespace qv::test
