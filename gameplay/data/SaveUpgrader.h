#pragma once

namespace qv {

struct SaveData;

// Converts save records written by older versions. Version 0 is the only one so far.
class SaveUpgrader {
  public:
    virtual ~SaveUpgrader() = default;
    virtual void CheckAndUpgrade(SaveData& saveData, int latestSaveVersion);
};

}  // namespace qv
