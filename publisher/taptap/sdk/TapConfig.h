#pragma once
#include <string>

#include "publisher/taptap/sdk/TapRegion.h"

namespace qv::taptap {

// The core configuration: who the game is at the platform and which servers it talks to. The client
// token is a credential: it is never logged or shown.
struct TapConfig {
    std::string client_id;
    std::string client_token;
    std::string server_url;
    TapRegion region = TapRegion::MainlandChina;
};

}  // namespace qv::taptap
