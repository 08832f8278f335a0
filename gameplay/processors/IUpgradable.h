#pragma once

namespace qv {

// A building that can be made to work faster. Called through designer-bound events (an unlock zone's
// completion), never directly by game code.
class IUpgradable {
  public:
    virtual ~IUpgradable() = default;
    // Raises the building's work-speed multiplier by one.
    virtual void Upgrade() = 0;
};

}  // namespace qv
