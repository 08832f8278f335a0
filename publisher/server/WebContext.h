#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "publisher/wire/JsonRecord.h"

namespace Velmet::server {

// One request received by the HTTP listener, as its handler reads it: the method, target, bearer token,
// body, headers and remote address captured when the listener creates it, and typed readings of them.
// It holds no reply: handlers return theirs (WebReply, Answer). One context per request, used by one
// thread at a time.
class WebContext {
  public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // The raw request target (with its leading '/'), the headers as received and the peer's address.
    static WebContext Create(std::string method, std::string_view target, Headers headers, std::string body,
                             std::string ip);

    std::string method;
    std::optional<std::string> token;  // the "Authorization" header; none when absent
    std::string path;                  // the raw target without its first character, query included
    std::string data;                  // the whole body; "" when there is none
    Headers headers;
    std::string ip;

    template <class T>
    std::optional<T> GetData() const {
        return wire::ReadRecord<T>(data);
    }
    uint64_t GetInt64() const;
    int GetInt() const;
    bool GetBool() const;
    uint64_t GetClientID() const;
    const std::string& GetIP() const { return ip; }
    const std::optional<std::string>& GetKey() const { return token; }
    // Exact, case-sensitive; false without a token.
    bool IsKeyValid(std::string_view key) const;
    // The first value of `key` in the query string, percent-decoded ('+' is a space); none when absent.
    std::optional<std::string> GetQuery(std::string_view key) const;
    // The first header of that name (names compare without case); none when absent.
    std::optional<std::string_view> GetHeader(std::string_view name) const;
};

}  // namespace Velmet::server
