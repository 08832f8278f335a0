#pragma once

namespace qv {

// The five states of a battle unit's machine.
enum class StateType : int { Idle = 0, Patrol = 1, Chase = 2, Attack = 3, Dead = 4 };

}  // namespace qv
