/*
 * Leaves save data exactly as it is, whatever version is passed.
 */
#include "gameplay/data/SaveUpgrader.h"

namespace qv {

void SaveUpgrader::CheckAndUpgrade(SaveData&, int) {}

}  // namespace qv
