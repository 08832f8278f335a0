#pragma once
#include <string>

#include "publisher/web/JsonRecord.h"

namespace Velmet {

// The body a server sends with a failure status: {"error": "..."}.
class ErrorResponse {
  public:
    std::string error;
    void Visit(JsonVisitor& v) { JsonMember(v, "error", error); }
};

}  // namespace Velmet
