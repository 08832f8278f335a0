#pragma once
#include <string>

#include "publisher/wire/JsonRecord.h"

namespace Velmet::wire {

// The real-name check's data: can_entry_game 1 when the check passed, else msg for the player.
class RealNameResponce {
  public:
    int can_entry_game = 0;
    std::string msg;
    void Visit(JsonVisitor& v) {
        JsonMember(v, "can_entry_game", can_entry_game);
        JsonMember(v, "msg", msg);
    }
};

}  // namespace Velmet::wire
