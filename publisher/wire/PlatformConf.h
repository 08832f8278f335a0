#pragma once
#include <string>

#include "publisher/wire/JsonRecord.h"

namespace Velmet::wire {

// The publisher's pages for the game, sent with the login.
class PlatformConf {
  public:
    std::string index_url;
    std::string comment_url;
    std::string forum_url;
    std::string share_url;
    void Visit(JsonVisitor& v) {
        JsonMember(v, "index_url", index_url);
        JsonMember(v, "comment_url", comment_url);
        JsonMember(v, "forum_url", forum_url);
        JsonMember(v, "share_url", share_url);
    }
};

}  // namespace Velmet::wire
