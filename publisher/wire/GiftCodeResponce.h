#pragma once
#include <string>

#include "publisher/wire/JsonRecord.h"

namespace Velmet::wire {

// One product granted by a gift code.
class GiftCodeResponce {
  public:
    std::string product;
    int num = 0;
    void Visit(JsonVisitor& v) {
        JsonMember(v, "product", product);
        JsonMember(v, "num", num);
    }
};

}  // namespace Velmet::wire
