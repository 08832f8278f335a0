#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "publisher/wire/JsonRecord.h"

namespace Velmet::server {

// What a handler answers to one request: status, body, its type and any headers of its own. The
// listener's adapter writes it, with the permissive cross-origin headers that every reply carries.
struct WebReply {
    static constexpr const char* kJson = "application/json; charset=utf-8";
    static constexpr const char* kText = "text/plain; charset=utf-8";
    static constexpr const char* kBytes = "application/octet-stream";

    int status = 200;
    std::string body;
    std::string content_type;  // none when empty
    std::vector<std::pair<std::string, std::string>> headers;

    // A record as JSON, status 200.
    template <class T>
    requires(!std::is_arithmetic_v<T> && !std::convertible_to<const T&, std::string_view>) static WebReply
        Of(const T& value) {
        return Bytes(wire::WriteRecord(value), 200, kJson);
    }
    // Text, status 200.
    static WebReply Of(std::string_view value) { return Bytes(value, 200, kText); }
    static WebReply Of(const char* value) { return Of(std::string_view(value)); }
    static WebReply Of(uint64_t value) { return Bytes(std::to_string(value), 200, kText); }
    static WebReply Of(int value) { return Bytes(std::to_string(value), 200, kText); }
    static WebReply Of(bool value) { return Of(value ? "True" : "False"); }  // "True" or "False"
    static WebReply Bytes(std::string_view bytes, int code, std::string_view contentType = kBytes) {
        return WebReply{code, std::string(bytes), std::string(contentType), {}};
    }
    // Status 400 with the text as the body.
    static WebReply Error(std::string_view value) { return Bytes(value, 400, kText); }
    // Status 200, no body.
    static WebReply Empty() { return WebReply{}; }

    WebReply& Header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }

    // The three cross-origin headers, in order.
    static constexpr std::pair<const char*, const char*> kCrossOrigin[3] = {
        {"Access-Control-Allow-Origin", "*"},
        {"Access-Control-Allow-Methods", "GET,HEAD,OPTIONS,POST,PUT"},
        {"Access-Control-Allow-Headers", "Origin, X-Requested-With, Content-Type, Accept, Authorization"}};
};

}  // namespace Velmet::server
