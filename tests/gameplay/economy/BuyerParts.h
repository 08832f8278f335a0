#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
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
    static void Reflect(TypeBuilder<UnlockCounter>& b) { b.Method<&UnlockCounter::Count>("Count"); }
    void Count() { ++count; }
    int count = 0;
};

// These parts and the game's types, for the main of the tests that use them.
void RegisterBuyerParts();

}  // namespace qv::test
