#pragma once
#include <string>

#include "publisher/wire/JsonRecord.h"

namespace Velmet::wire {

// The envelope of every reply of the publisher's account API: {"errno": n, "data": T, "msg": "..."}.
// The game reads `data` only.
template <class T>
class TorvaneResponse {
  public:
    int errno_ = 0;  // the member "errno" (errno itself is a macro of the C library)
    T data{};
    std::string msg;
    void Visit(JsonVisitor& v) {
        JsonMember(v, "errno", errno_);
        JsonMember(v, "data", data);
        JsonMember(v, "msg", msg);
    }
};

}  // namespace Velmet::wire
