/*
 * Copies the parts of a request into a context, reads them as typed values on demand, and fills in
 * the response. Replies and Close pass through Begin, which lets just the first one touch the
 * response. The context keeps plain pointers to the request and response, and GetIP, GetQuery and
 * the replies use them later, so both must outlive those calls. Standard exceptions while copying,
 * querying or replying are logged, not passed on.
 */
#include "publisher/web/WebContext.h"

#include <httplib.h>

#include <exception>

#include "engine/core/Log.h"
#include "publisher/web/TextNumbers.h"

namespace Velmet {
namespace {

void LogFailure(const char* what, const std::exception& e) {
    qv::Log::Error(std::string("WebContext: ") + what + ": " + e.what());
}

}  // namespace

WebContext WebContext::Create(const httplib::Request& request, httplib::Response& response) {
    WebContext context;
    context.http = {&request, &response};
    context.method = request.method;
    // The fields are copied in order, so an exception leaves the earlier ones filled and the rest
    // empty. A target of "/a?x=1" becomes "a?x=1".
    try {
        // A request the listener could not parse has no target.
        if (!request.target.empty()) context.path = request.target.substr(1);
        if (request.has_header("Authorization")) context.token = request.get_header_value("Authorization");
        context.data = request.body;
    } catch (const std::exception& e) {
        LogFailure("reading the request", e);
    }
    return context;
}

uint64_t WebContext::GetInt64() const {
    // A body that is not an unsigned number, "-1" included, reads as 0, just like a real "0".
    return TextNumbers::ParseUInt64(data).value_or(0);
}

int WebContext::GetInt() const {
    return TextNumbers::ParseInt32(data).value_or(0);
}

bool WebContext::GetBool() const {
    return TextNumbers::ParseBool(data).value_or(false);
}

uint64_t WebContext::GetClientID() const {
    // The whole header must be the number: "42" gives 42, "Bearer 42" gives 0.
    return token ? TextNumbers::ParseUInt64(*token).value_or(0) : 0;
}

std::string WebContext::GetIP() const {
    return http.request ? http.request->remote_addr : std::string();
}

bool WebContext::IsKeyValid(std::string_view key) const {
    return token && *token == key;
}

std::optional<std::string> WebContext::GetQuery(const std::string& key) const {
    try {
        if (!http.request || !http.request->has_param(key)) return std::nullopt;
        return http.request->get_param_value(key);
    } catch (const std::exception& e) {
        LogFailure("reading the query string", e);
        // A failed read yields an empty string, so callers see the key as present but blank; an
        // absent key gives none.
        return std::string();
    }
}

void WebContext::WriteHeader() {
    if (!http.response) return;
    http.response->set_header("Access-Control-Allow-Origin", "*");
    http.response->set_header("Access-Control-Allow-Methods", "GET,HEAD,OPTIONS,POST,PUT");
    http.response->set_header("Access-Control-Allow-Headers",
                              "Origin, X-Requested-With, Content-Type, Accept, Authorization");
}

bool WebContext::Begin(const char* what) {
    if (_finished) {
        qv::Log::Error(std::string("WebContext: ") + what + " after the reply was finished; ignored");
        return false;
    }
    // Set before anything is written, so a reply that throws midway still counts as the one reply,
    // as does one without a response.
    _finished = true;
    return http.response != nullptr;
}

void WebContext::SendResponse(std::string_view bytes, int code, std::string_view contentType) {
    if (!Begin("a reply")) return;
    try {
        WriteHeader();
        http.response->status = code;
        http.response->set_content(std::string(bytes), std::string(contentType));
    } catch (const std::exception& e) {
        LogFailure("replying", e);
    }
}

void WebContext::SendResponse(std::string_view value) {
    SendResponse(value, 200, kText);
}

void WebContext::SendResponse(uint64_t value) {
    SendResponse(std::to_string(value), 200, kText);
}

void WebContext::SendResponse(int value) {
    SendResponse(std::to_string(value), 200, kText);
}

void WebContext::SendResponse(bool value) {
    SendResponse(value ? "True" : "False", 200, kText);
}

void WebContext::SendError(std::string_view value) {
    SendResponse(value, 400, kText);
}

void WebContext::SendResponse() {
    if (!Begin("a reply")) return;
    try {
        WriteHeader();
        http.response->status = 200;
    } catch (const std::exception& e) {
        LogFailure("replying", e);
    }
}

void WebContext::Close() {
    if (!Begin("closing")) return;
    // A negative status means none was set yet; one set earlier by the handler stays.
    if (http.response->status < 0) http.response->status = 200;
}

}  // namespace Velmet
