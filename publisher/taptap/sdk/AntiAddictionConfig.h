#pragma once
#include <string>

namespace qv::taptap {

// The anti-addiction service's configuration: the game it counts play time for, and whether its own
// screens offer switching to another account.
struct AntiAddictionConfig {
    std::string game_id;
    bool show_switch_account = true;
};

}  // namespace qv::taptap
