#pragma once
#include "gameplay/actors/IInteractor.h"

namespace qv {

// For actors without an interactor of their own: they may always trade.
class AlwaysEnableInteraction final : public IInteractor {
  public:
    bool IsInteractable() const override { return true; }
};

}  // namespace qv
