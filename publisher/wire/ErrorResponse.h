#pragma once
#include <string>

#include "publisher/wire/JsonRecord.h"

namespace Velmet::wire {

// The body a server sends with a failure status: {"error": "..."}.
class ErrorResponse {
  public:
    std::string error;
    void Visit(JsonVisitor& v) { JsonMember(v, "error", error); }
};

}  // namespace Velmet::wire
