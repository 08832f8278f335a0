#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "publisher/web/WebTool.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace Velmet {

// One request received by the HTTP listener and its reply: the method, target, bearer token and body
// captured when it is created, typed readings of them, and typed replies that always carry permissive
// cross-origin headers. One context per request, used by one thread at a time.
//
// The listener sends what the context leaves in the response once the handler returns, so a reply only
// fills it in; the first reply (or Close) finishes the context and later ones are logged and ignored.
class WebContext {
  public:
    static WebContext Create(const httplib::Request& request, httplib::Response& response);

    struct Http {
        const httplib::Request* request = nullptr;
        httplib::Response* response = nullptr;
    };
    Http http;
    std::string method;
    std::optional<std::string> token;  // the "Authorization" header; none when absent
    std::string path;                  // the raw target without its first character, query included
    std::string data;                  // the whole body; "" when there is none

    template <class T>
    std::optional<T> GetData() const {
        return WebTool::JsonToObject<T>(data);
    }
    uint64_t GetInt64() const;
    int GetInt() const;
    bool GetBool() const;
    uint64_t GetClientID() const;
    std::string GetIP() const;
    const std::optional<std::string>& GetKey() const { return token; }
    // Exact, case-sensitive; false without a token.
    bool IsKeyValid(std::string_view key) const;
    // The first value of `key` in the query string; none when absent.
    std::optional<std::string> GetQuery(const std::string& key) const;

    static constexpr const char* kJson = "application/json; charset=utf-8";
    static constexpr const char* kText = "text/plain; charset=utf-8";
    static constexpr const char* kBytes = "application/octet-stream";

    // A record as JSON, status 200.
    template <class T>
    requires(!std::is_arithmetic_v<T> &&
             !std::convertible_to<const T&, std::string_view>) void SendResponse(const T& value) {
        SendResponse(WebTool::ToJson(value), 200, kJson);
    }
    void SendResponse(std::string_view value);
    void SendResponse(const char* value) { SendResponse(std::string_view(value)); }
    void SendResponse(uint64_t value);
    void SendResponse(int value);
    void SendResponse(bool value);  // "True" or "False"
    void SendResponse(std::string_view bytes, int code, std::string_view contentType = kBytes);
    // Status 400 with the text as the body.
    void SendError(std::string_view value);
    // Status 200, no body.
    void SendResponse();

    // Adds the three cross-origin headers, in order.
    void WriteHeader();
    // Finishes the context without writing a body.
    void Close();
    bool Finished() const { return _finished; }

  private:
    bool Begin(const char* what);
    bool _finished = false;
};

}  // namespace Velmet
