#pragma once
#include <string>

#include "publisher/wire/JsonRecord.h"
#include "publisher/wire/PlatformConf.h"

namespace Velmet::wire {

// The login reply's data. The game reads need_real_name (nonzero: the real-name check is required) and
// user_id; the rest is the server's.
class LoginResponce {
  public:
    int need_real_name = 0;
    std::string user_id;
    std::string information_url;
    int t = 0;
    int has_code = 0;
    int need_code = 0;
    std::string qq;
    std::string update_type;
    std::string update_msg;
    std::string update_game_version;
    PlatformConf platform_conf;
    std::string need_activity;
    void Visit(JsonVisitor& v) {
        JsonMember(v, "need_real_name", need_real_name);
        JsonMember(v, "user_id", user_id);
        JsonMember(v, "information_url", information_url);
        JsonMember(v, "t", t);
        JsonMember(v, "has_code", has_code);
        JsonMember(v, "need_code", need_code);
        JsonMember(v, "qq", qq);
        JsonMember(v, "update_type", update_type);
        JsonMember(v, "update_msg", update_msg);
        JsonMember(v, "update_game_version", update_game_version);
        JsonMember(v, "platform_conf", platform_conf);
        JsonMember(v, "need_activity", need_activity);
    }
};

}  // namespace Velmet::wire
