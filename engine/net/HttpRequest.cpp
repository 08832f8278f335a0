/*
 * Prepares one HTTP request, sends it once and keeps its outcome. The setters write into a
 * Transfer that Send shares with HttpClient, so they work only until then. The client's pump later
 * calls Finish, which moves the reply out of the transfer; FinishLocally ends a request that gets
 * no reply, as after Abort or without an engine. Between _sent and _done the client holds a raw
 * pointer to the request, which is why both Abort and the destructor cancel the transfer.
 */
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/UITexture.h"

namespace qv::net {
namespace {

// Header names match whatever their case: "content-type" finds "Content-Type". The casts matter
// because tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Header names are tokens; values may hold anything but line breaks and NUL, which would let a value
// end the header and start another.
bool ValidHeader(std::string_view name, std::string_view value) {
    if (name.empty()) return false;
    for (const unsigned char c : name)
        if (!std::isalnum(c) &&
            std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string_view::npos)
            return false;
    // The length of 3 is given because a view made from the bare literal would end at the NUL and
    // not search for it.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool BodyLess(std::string_view method) {
    return method == "GET" || method == "HEAD";
}

}  // namespace

HttpRequest::HttpRequest(std::string url, std::string method)
    : _transfer(std::make_shared<detail::Transfer>()) {
    _transfer->url = std::move(url);
    _transfer->timeoutSeconds = kDefaultTimeoutSeconds;
    _transfer->maxBodyBytes = kDefaultMaxBodyBytes;
    // Takes the same check as a later change; a refused method is logged and leaves the transfer's
    // initial one.
    SetMethod(std::move(method));
}

HttpRequest::~HttpRequest() {
    // Without this the client would later call Finish on a destroyed object. FindService is used
    // since there may be no client left to tell.
    if (_sent && !_done && Engine::HasInstance())
        if (HttpClient* client = Engine::Instance().FindService<HttpClient>()) client->Cancel(*_transfer);
}

std::unique_ptr<HttpRequest> HttpRequest::GetTexture(std::string url) {
    auto request = std::make_unique<HttpRequest>(std::move(url));
    // These are starting values: the redirect policy and the size limit can still be changed
    // before Send.
    request->_transfer->decodeTexture = true;
    request->_transfer->httpsRedirectsAnywhere = true;
    request->_transfer->maxBodyBytes = kDefaultMaxTextureBytes;
    return request;
}

bool HttpRequest::CanChange(const char* what) const {
    // On the desktop a network thread works with the transfer after Send, so a late change could
    // race with it. _sent is never cleared; another request needs a new object.
    if (!_sent) return true;
    Log::Error(std::string("HttpRequest: ") + what + " cannot change once the request is sent");
    return false;
}

void HttpRequest::SetUrl(std::string url) {
    if (CanChange("the address")) _transfer->url = std::move(url);
}

void HttpRequest::SetMethod(std::string method) {
    if (!CanChange("the method")) return;
    // An empty method is refused too, and so is one with a hyphen such as "M-SEARCH"; the previous
    // method then stays.
    const bool letters = !method.empty() && std::all_of(method.begin(), method.end(),
                                                        [](unsigned char c) { return std::isalpha(c); });
    if (!letters) {
        Log::Error("HttpRequest: refused the method '" + method + "' (letters only)");
        return;
    }
    _transfer->method = std::move(method);
}

void HttpRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (!CanChange("a header")) return;
    if (!ValidHeader(name, value)) {
        Log::Error("HttpRequest: refused a malformed header '" + std::string(name.substr(0, 64)) + "'");
        return;
    }
    // Setting a name again replaces its value under the first spelling: "accept" after "Accept"
    // leaves one header, written "Accept".
    for (auto& [n, v] : _transfer->headers) {
        if (SameName(n, name)) {
            v.assign(value);
            return;
        }
    }
    _transfer->headers.emplace_back(std::string(name), std::string(value));
}

// The view points into the stored header, so it must not be kept across a change of the headers. A
// missing header and an empty value look the same.
std::string_view HttpRequest::GetRequestHeader(std::string_view name) const {
    for (const auto& [n, v] : _transfer->headers)
        if (SameName(n, name)) return v;
    return {};
}

void HttpRequest::SetUploadBody(std::string bytes, std::string contentType) {
    if (!CanChange("the body")) return;
    if (!ValidHeader("Content-Type", contentType)) {
        Log::Error("HttpRequest: refused a malformed content type");
        return;
    }
    // Kept apart from the bytes, so an empty body still differs from no body.
    _transfer->hasUpload = true;
    _transfer->upload = std::move(bytes);
    _transfer->uploadType = std::move(contentType);
}

void HttpRequest::SetForm(std::vector<FormPart> parts) {
    if (CanChange("the form")) _transfer->form = std::move(parts);
}

void HttpRequest::SetTimeout(int seconds) {
    // Negative values become 0.
    if (CanChange("the time-out")) _transfer->timeoutSeconds = std::max(0, seconds);
}

void HttpRequest::SetBufferBody(bool buffer) {
    if (CanChange("the body buffer")) _transfer->bufferBody = buffer;
}

void HttpRequest::SetFollowHttpsRedirectsAnywhere(bool allow) {
    if (CanChange("the redirect policy")) _transfer->httpsRedirectsAnywhere = allow;
}

void HttpRequest::SetMaxBodyBytes(size_t bytes) {
    if (CanChange("the size limit")) _transfer->maxBodyBytes = bytes;
}

HttpRequest& HttpRequest::Send() {
    if (_sent) {
        Log::Error("HttpRequest: already sent");
        return *this;
    }
    // Set before anything can fail, so a request that ends at once for lack of an engine counts as
    // sent too.
    _sent = true;
    // Done here rather than in the setters, so the order in which method, body and form were set
    // does not matter.
    if (BodyLess(_transfer->method)) {
        _transfer->hasUpload = false;
        _transfer->upload.clear();
        _transfer->form.clear();
    }
    if (!Engine::HasInstance()) {
        FinishLocally(HttpResult::ConnectionError, "No engine is running");
        return *this;
    }
    // From here until it finishes or is cancelled, the request must stay at this address.
    HttpClient::Get().Start(*this, _transfer);
    return *this;
}

void HttpRequest::Abort() {
    // A request that is already done keeps its outcome.
    if (!_sent || _done) return;
    // Cancelling clears the transfer's owner, so the pump skips it and cannot overwrite the result
    // set below.
    if (Engine::HasInstance())
        if (HttpClient* client = Engine::Instance().FindService<HttpClient>()) client->Cancel(*_transfer);
    FinishLocally(HttpResult::ConnectionError, "Request aborted");
}

std::string_view HttpRequest::ResponseHeader(std::string_view name) const {
    // Searched from the back, so the last of several headers with the same name wins.
    for (auto it = _responseHeaders.rbegin(); it != _responseHeaders.rend(); ++it)
        if (SameName(it->first, name)) return it->second;
    return {};
}

void HttpRequest::Finish(detail::Transfer& outcome) {
    _result = outcome.result;
    _status = outcome.status;
    // Moving empties the transfer's fields, so an outcome can be taken only once.
    _error = std::move(outcome.error);
    _body = std::move(outcome.body);
    _responseHeaders = std::move(outcome.responseHeaders);
    _texture = std::move(outcome.texture);
    _done = true;
}

void HttpRequest::FinishLocally(HttpResult result, std::string error) {
    _result = result;
    // No HTTP status was received; body, headers and texture stay as they were, because Finish has
    // not run.
    _status = 0;
    _error = std::move(error);
    _done = true;
}

}  // namespace qv::net
