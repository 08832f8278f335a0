#pragma once
#include <string>

#include "publisher/wire/JsonRecord.h"

namespace Velmet::wire {

// One activity banner: the picture's address and the link it opens.
class ActivityResponce {
  public:
    std::string img_url;
    std::string jump_url;
    void Visit(JsonVisitor& v) {
        JsonMember(v, "img_url", img_url);
        JsonMember(v, "jump_url", jump_url);
    }
};

}  // namespace Velmet::wire
