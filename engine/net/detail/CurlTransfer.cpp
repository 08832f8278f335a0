/*
 * Carries one Transfer through a libcurl easy handle and writes the reply and outcome back into
 * it. Start builds the handle; while curl runs it, OnHeader and OnBody fill the Transfer; Finish
 * then either asks for another run at a redirect's address or settles the result. Finish reads the
 * handle, so Start must have succeeded first. The callbacks can only stop curl, so they leave the
 * reason in _tooLarge for Finish.
 */
#include "engine/net/detail/CurlTransfer.h"

#include <algorithm>
#include <cctype>

#include "engine/net/TextureDecoder.h"
#include "engine/net/Url.h"
#include "engine/net/detail/Transfer.h"
#include "engine/ui/UITexture.h"

namespace qv::net::detail {
namespace {

bool HasHeader(const HeaderList& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) {
        // Sizes are compared first because std::equal reads name.size() characters from the
        // header's name without checking its end.
        return h.first.size() == name.size() &&
               std::equal(name.begin(), name.end(), h.first.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

CurlTransfer::CurlTransfer(std::shared_ptr<Transfer> transfer) : _transfer(std::move(transfer)) {}

CurlTransfer::~CurlTransfer() {
    // The easy handle goes first: it still refers to the mime tree and the header list until it is
    // cleaned up.
    if (_easy) curl_easy_cleanup(_easy);
    if (_mime) curl_mime_free(_mime);
    if (_headers) curl_slist_free_all(_headers);
}

bool CurlTransfer::Start() {
    Transfer& t = *_transfer;
    _easy = curl_easy_init();
    if (!_easy) {
        Fail(HttpResult::ConnectionError, "Out of memory for a request");
        return false;
    }
    // curl takes the address as a C string, so an embedded NUL would silently cut it short and
    // request a different address.
    if (t.url.find('\0') != std::string::npos) {
        Fail(HttpResult::ConnectionError, "URL using bad/illegal format or missing URL");
        return false;
    }
    _currentUrl = t.url;
    curl_easy_setopt(_easy, CURLOPT_URL, _currentUrl.c_str());
    // Lets code that holds only the easy handle get back to this object through CURLINFO_PRIVATE.
    curl_easy_setopt(_easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(_easy, CURLOPT_ERRORBUFFER, _errorBuffer);
    // Keeps curl from using signals for timeouts, which is unsafe in a program with several
    // threads.
    curl_easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(_easy, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are checked and followed here
    curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(_easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!t.caFile.empty()) curl_easy_setopt(_easy, CURLOPT_CAINFO, t.caFile.c_str());
    if (t.timeoutSeconds > 0) curl_easy_setopt(_easy, CURLOPT_TIMEOUT, static_cast<long>(t.timeoutSeconds));
    curl_easy_setopt(_easy, CURLOPT_USERAGENT, "Quorvia");
    curl_easy_setopt(_easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl_easy_setopt(_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(_easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl_easy_setopt(_easy, CURLOPT_HEADERDATA, this);
    SetMethodAndBody();
    SetHeaders();
    return true;
}

void CurlTransfer::SetMethodAndBody() {
    Transfer& t = *_transfer;
    if (t.method == "GET") {
        curl_easy_setopt(_easy, CURLOPT_HTTPGET, 1L);
        return;
    }
    if (t.method == "HEAD") {
        curl_easy_setopt(_easy, CURLOPT_NOBODY, 1L);
        return;
    }
    // A form wins over raw upload bytes when both are set. curl_mime_data copies each part and
    // takes its size, so binary data with NUL bytes survives.
    if (!t.form.empty()) {
        _mime = curl_mime_init(_easy);
        for (const FormPart& p : t.form) {
            curl_mimepart* part = curl_mime_addpart(_mime);
            curl_mime_name(part, p.name.c_str());
            curl_mime_data(part, p.data.data(), p.data.size());
            if (!p.contentType.empty()) curl_mime_type(part, p.contentType.c_str());
            if (!p.fileName.empty()) curl_mime_filename(part, p.fileName.c_str());
        }
        curl_easy_setopt(_easy, CURLOPT_MIMEPOST, _mime);
    } else if (t.hasUpload || t.method == "POST") {
        // A POST without a body still says so (Content-Length: 0).
        curl_easy_setopt(_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.upload.size()));
        // curl keeps this pointer and does not copy the bytes, so t.upload must stay unchanged
        // until the transfer ends; the shared _transfer keeps it alive.
        curl_easy_setopt(_easy, CURLOPT_POSTFIELDS, t.upload.data());
    }
    // Replaces only the verb: a PUT with a body is still sent the way curl sends a POST, and a
    // DELETE without one the way it sends a GET.
    if (t.method != "POST") curl_easy_setopt(_easy, CURLOPT_CUSTOMREQUEST, t.method.c_str());
}

void CurlTransfer::SetHeaders() {
    const Transfer& t = *_transfer;
    for (const auto& [name, value] : t.headers) {
        // "Name;" is curl's notation for a header with an empty value; "Name:" would remove the
        // header instead.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        _headers = curl_slist_append(_headers, line.c_str());
    }
    if (t.hasUpload && !t.uploadType.empty() && !HasHeader(t.headers, "Content-Type"))
        _headers = curl_slist_append(_headers, ("Content-Type: " + t.uploadType).c_str());
    if (!t.hasUpload && t.form.empty() && t.method == "POST" && !HasHeader(t.headers, "Content-Type"))
        _headers = curl_slist_append(_headers, "Content-Type:");  // no form encoding claimed for nothing
    _headers = curl_slist_append(_headers, "Expect:");            // no 100-continue round trip
    curl_easy_setopt(_easy, CURLOPT_HTTPHEADER, _headers);
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto& me = *static_cast<CurlTransfer*>(self);
    Transfer& t = *me._transfer;
    const size_t bytes = size * count;
    if (!t.bufferBody && !t.decodeTexture) return bytes;
    // A reply of exactly the limit passes. With a limit of 1000 and 900 bytes held, a chunk of 100
    // is kept, while one of 101 is refused whole.
    if (t.body.size() + bytes > t.maxBodyBytes) {
        me._tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t.body.append(data, bytes);
    return bytes;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& me = *static_cast<CurlTransfer*>(self);
    Transfer& t = *me._transfer;
    const size_t bytes = size * count;
    // Counts raw header bytes, status lines and line ends included, over one run of the handle;
    // FollowRedirect resets it for the next.
    me._headerBytes += bytes;
    if (me._headerBytes > kMaxHeaderBytes) {
        me._tooLarge = true;
        return 0;
    }
    const std::string_view line = Trim(std::string_view(data, bytes));
    if (line.rfind("HTTP/", 0) == 0) {  // a new reply (after a 100 Continue or a redirect)
        me._statusLine.assign(line);
        t.responseHeaders.clear();
        return bytes;
    }
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        t.responseHeaders.emplace_back(std::string(Trim(line.substr(0, colon))),
                                       std::string(Trim(line.substr(colon + 1))));
    return bytes;
}

void CurlTransfer::Fail(HttpResult result, std::string error) {
    _transfer->result = result;
    _transfer->error = std::move(error);
}

bool CurlTransfer::Finish(CURLcode code) {
    Transfer& t = *_transfer;
    long status = 0;
    curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
    t.status = status;
    // Tested before the code, because a callback that returned 0 also makes curl report an error,
    // which would otherwise end as a ConnectionError.
    if (_tooLarge) {
        t.body.clear();
        Fail(HttpResult::DataProcessingError,
             "The reply is larger than the limit of " + std::to_string(t.maxBodyBytes) + " bytes");
        return false;
    }
    if (code != CURLE_OK) {
        Fail(HttpResult::ConnectionError,
             _errorBuffer[0] ? std::string(_errorBuffer) : curl_easy_strerror(code));
        return false;
    }
    // False from FollowRedirect means either a refusal, with the outcome already set, or a reply
    // to be taken as it stands, such as a 304 without a Location; Decide tells them apart.
    if (status >= 300 && status < 400 && FollowRedirect()) return true;
    Decide();
    return false;
}

// Redirects are followed only for GET and HEAD and only on the same scheme, host and port: a server may
// not send the game's requests (and what their addresses carry) elsewhere. Picture downloads carry nothing
// of the game's and may go on to any https address.
bool CurlTransfer::FollowRedirect() {
    Transfer& t = *_transfer;
    char* location = nullptr;
    // With curl's own following turned off, this yields the address it would have gone to, already
    // made absolute. The text belongs to the handle, so it is copied before the handle is changed.
    curl_easy_getinfo(_easy, CURLINFO_REDIRECT_URL, &location);
    if (!location || (t.method != "GET" && t.method != "HEAD")) return false;
    const std::string next(location);
    const auto from = Url::OriginOf(_currentUrl);
    const auto to = Url::OriginOf(next);
    // Compared with the address of the latest hop, not the first. Going from http to https on the
    // same host changes the scheme, so it counts as another origin.
    const bool allowed = from && to && (*from == *to || (t.httpsRedirectsAnywhere && to->scheme == "https"));
    if (!allowed) {
        Fail(HttpResult::ConnectionError, "Redirect to another origin refused");
        return false;
    }
    // Five redirects are followed and the sixth fails; the count runs over the whole request and
    // is not reset between hops.
    if (++_redirects > kMaxRedirects) {
        Fail(HttpResult::ConnectionError, "Too many redirects");
        return false;
    }
    _currentUrl = next;
    curl_easy_setopt(_easy, CURLOPT_URL, _currentUrl.c_str());
    // Drops what the redirect reply left behind, so the next reply starts with its full body and
    // header limits and no stale error text.
    t.body.clear();
    t.responseHeaders.clear();
    _statusLine.clear();
    _headerBytes = 0;
    _errorBuffer[0] = '\0';
    return true;
}

void CurlTransfer::Decide() {
    Transfer& t = *_transfer;
    if (t.result != HttpResult::InProgress) return;  // a refused redirect
    const std::string statusLine = _statusLine.empty() ? "HTTP " + std::to_string(t.status) : _statusLine;
    if (t.status >= 400) {
        Fail(HttpResult::ProtocolError, statusLine);
        return;
    }
    if (t.decodeTexture) {
        // A picture needs a 2xx status: a 304, which is a Success for other requests, is a
        // ProtocolError here.
        if (t.status < 200 || t.status >= 300) {
            Fail(HttpResult::ProtocolError, statusLine);
            return;
        }
        std::string error;
        t.texture = TextureDecoder::Decode(t.body, &error);
        if (!t.texture) {
            Fail(HttpResult::DataProcessingError, std::move(error));
            return;
        }
    }
    t.result = HttpResult::Success;
}

}  // namespace qv::net::detail
