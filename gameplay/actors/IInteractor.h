#pragma once

namespace qv {

// Whether an actor may take part in item exchanges at this moment; inventories ask their owner.
class IInteractor {
  public:
    virtual ~IInteractor() = default;
    virtual bool IsInteractable() const = 0;
};

}  // namespace qv
