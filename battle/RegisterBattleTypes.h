#pragma once

namespace qv {

// The battle's content types, and the town loop's and engine's it builds on (RegisterGameplayTypes).
// Call before content loads; calling again does nothing.
void RegisterBattleTypes();

}  // namespace qv
