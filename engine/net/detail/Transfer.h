#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/FormPart.h"
#include "engine/net/HttpResult.h"

namespace qv {
struct UITexture;
}

namespace qv::net {

class HttpRequest;
using HeaderList = std::vector<std::pair<std::string, std::string>>;

namespace detail {

// One request as the network thread sees it. The set-up is written on the main thread before the request
// is handed over and only read afterwards; the outcome is written on the network thread and read on the
// main thread only once handed back (the hand-overs go through the network thread's lock).
struct Transfer {
    // Set-up.
    std::string url;
    std::string method = "GET";
    HeaderList headers;
    bool hasUpload = false;
    std::string upload;
    std::string uploadType;
    std::vector<FormPart> form;
    int timeoutSeconds = 0;
    bool bufferBody = true;
    size_t maxBodyBytes = 0;
    bool decodeTexture = false;
    bool httpsRedirectsAnywhere = false;  // pictures may come from another host (a CDN)
    std::string caFile;

    // Outcome.
    HttpResult result = HttpResult::InProgress;
    long status = 0;
    std::string error;
    std::string body;
    HeaderList responseHeaders;
    std::shared_ptr<UITexture> texture;

    // Main thread only: the request waiting for it (null once it gave up), its place in the client's list.
    HttpRequest* owner = nullptr;
    size_t inFlightSlot = 0;
};

}  // namespace detail
}  // namespace qv::net
