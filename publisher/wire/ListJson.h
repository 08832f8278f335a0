#pragma once
#include <string>
#include <vector>

#include "publisher/wire/JsonRecord.h"

namespace Velmet::wire {

// Wraps a top-level JSON array as the member "list" of an object, so that it can be read as a record.
template <class T>
class ListJson {
  public:
    std::vector<T> list;
    std::string error;
    void Visit(JsonVisitor& v) {
        JsonMember(v, "list", list);
        JsonMember(v, "error", error);
    }
};

}  // namespace Velmet::wire
