#pragma once
#include <string>

#include "publisher/wire/JsonRecord.h"

namespace Velmet::wire {

// The envelope of a reply without its data: what a refused request says about why.
class ReplyStatus {
  public:
    int errno_ = 0;
    std::string msg;
    void Visit(JsonVisitor& v) {
        JsonMember(v, "errno", errno_);
        JsonMember(v, "msg", msg);
    }
};

}  // namespace Velmet::wire
