#pragma once
#include <curl/curl.h>

#include <memory>
#include <string>

#include "engine/net/HttpResult.h"

namespace qv::net::detail {

struct Transfer;

// One transfer in curl's hands, on the network thread: the easy handle made from the request's set-up,
// the reply read into the transfer under its limits, and the outcome decided when curl is done.
class CurlTransfer {
  public:
    static constexpr int kMaxRedirects = 5;
    static constexpr size_t kMaxHeaderBytes = 256 * 1024;

    explicit CurlTransfer(std::shared_ptr<Transfer> transfer);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Builds the easy handle; false (with the outcome set) when the set-up cannot be sent.
    bool Start();
    // Decides the outcome of what curl finished; true when it must run again for a redirect that stays
    // on the same origin (the handle then points at the new address).
    bool Finish(CURLcode code);

    CURL* Easy() const { return _easy; }
    Transfer* Key() const { return _transfer.get(); }
    const std::shared_ptr<Transfer>& Shared() const { return _transfer; }

  private:
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    void SetMethodAndBody();
    void SetHeaders();
    bool FollowRedirect();
    void Fail(HttpResult result, std::string error);
    void Decide();

    std::shared_ptr<Transfer> _transfer;
    CURL* _easy = nullptr;
    curl_slist* _headers = nullptr;
    curl_mime* _mime = nullptr;
    std::string _currentUrl;
    std::string _statusLine;
    size_t _headerBytes = 0;
    int _redirects = 0;
    bool _tooLarge = false;
    char _errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace qv::net::detail
