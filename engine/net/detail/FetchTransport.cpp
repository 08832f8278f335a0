/*
 * Carries transfers over the browser's fetch by way of Emscripten's callbacks. Add builds an
 * Active record holding what the request points to, enters it in _active and starts the fetch; the
 * record leaves when the fetch finishes, is removed or proves too large. userData ties a fetch to
 * its record and is set to null before closing, so a late callback finds nothing to act on.
 * Transfers with an outcome gather in _done until TakeFinished hands them over.
 */
#include "engine/net/detail/FetchTransport.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/net/TextureDecoder.h"
#include "engine/net/detail/Transfer.h"
#include "engine/ui/UITexture.h"

namespace qv::net::detail {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasHeader(const HeaderList& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return SameName(h.first, name); });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A name or file name inside a quoted form-data parameter, escaped the way browsers do.
std::string Quoted(const std::string& text) {
    // A raw quote or line break would end the parameter or the header line early. The name a"b
    // becomes a%22b, while a '%' stays as it is.
    std::string out;
    for (char c : text) {
        if (c == '"') {
            out += "%22";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else {
            out += c;
        }
    }
    return out;
}

// multipart/form-data, as curl's mime parts are on the desktop.
std::string EncodeForm(const std::vector<FormPart>& parts, const std::string& boundary) {
    std::string body;
    for (const FormPart& p : parts) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + Quoted(p.name) + "\"";
        if (!p.fileName.empty()) body += "; filename=\"" + Quoted(p.fileName) + "\"";
        body += "\r\n";
        if (!p.contentType.empty()) body += "Content-Type: " + p.contentType + "\r\n";
        // The empty line ends the part's headers. The data follows byte for byte, NUL bytes
        // included, as the string carries its own length.
        body += "\r\n" + p.data + "\r\n";
    }
    // The two extra dashes mark the end of the form; with no parts this line is the whole body.
    return body + "--" + boundary + "--\r\n";
}

HeaderList ResponseHeaders(emscripten_fetch_t* fetch) {
    HeaderList out;
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return out;
    // One byte more than the text for the terminator, which the resize below cuts off again.
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    text.resize(std::strlen(text.c_str()));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline; `end` is then the text's size, and start = end + 1
        // stops the loop.
        if (end == std::string::npos) end = text.size();
        const std::string_view line = Trim(std::string_view(text).substr(start, end - start));
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && colon > 0)
            out.emplace_back(std::string(Trim(line.substr(0, colon))),
                             std::string(Trim(line.substr(colon + 1))));
        start = end + 1;
    }
    return out;
}

}  // namespace

std::unique_ptr<Transport> Transport::Make(long /*maxConnectionsPerHost: the browser's own limit holds*/) {
    return std::make_unique<FetchTransport>();
}

// All that a running fetch needs. `headers` points into the strings of `headerText`, and the
// fetch's attributes point at `headers` and `body`, so the record keeps them alive and unchanged
// while the request runs.
struct FetchTransport::Active {
    FetchTransport* owner = nullptr;
    std::shared_ptr<Transfer> transfer;
    emscripten_fetch_t* fetch = nullptr;
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
    std::string body;
    double startedMs = 0;
    bool tooLarge = false;
};

FetchTransport::~FetchTransport() {
    for (auto& [key, active] : _active) {
        // Closing a fetch in flight runs its error callback, which must not reach back into a
        // transport that is being destroyed.
        active->fetch->userData = nullptr;
        emscripten_fetch_close(active->fetch);
    }
}

void FetchTransport::Add(std::shared_ptr<Transfer> transfer) {
    Transfer& t = *transfer;
    // requestMethod is an array of 32 characters, so 31 and the terminator are the most the strcpy
    // below may write. The refusal goes through Done, so the caller collects it from TakeFinished
    // as it does other outcomes.
    if (t.url.find('\0') != std::string::npos || t.method.size() >= 32) {
        t.result = HttpResult::ConnectionError;
        t.error = "URL using bad/illegal format or missing URL";
        Done(transfer);
        return;
    }
    auto active = std::make_unique<Active>();
    active->owner = this;
    active->transfer = transfer;
    for (const auto& [name, value] : t.headers) {
        active->headerText.push_back(name);
        active->headerText.push_back(value);
    }
    if (!t.form.empty()) {
        // The transfer's memory address makes the boundary differ between transfers that exist at
        // the same time.
        const std::string boundary = "----QuorviaForm" + std::to_string(reinterpret_cast<uintptr_t>(&t));
        active->body = EncodeForm(t.form, boundary);
        active->headerText.push_back("Content-Type");
        active->headerText.push_back("multipart/form-data; boundary=" + boundary);
    } else if (t.hasUpload) {
        active->body = t.upload;
        if (!t.uploadType.empty() && !HasHeader(t.headers, "Content-Type")) {
            active->headerText.push_back("Content-Type");
            active->headerText.push_back(t.uploadType);
        }
    }
    // Pointers are taken only when headerText is complete, since a later push_back could move the
    // strings. The list alternates names and values and ends with null: two headers make five
    // entries.
    for (const std::string& h : active->headerText) active->headers.push_back(h.c_str());
    active->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, t.method.c_str());
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = active->headers.data();
    if (!t.form.empty() || t.hasUpload) {
        // Points at the record's own copy of the body, which stays in place when the record moves
        // into the map, as only the owning pointer moves.
        attr.requestData = active->body.data();
        attr.requestDataSize = active->body.size();
    }
    // Seconds become milliseconds, 30 to 30000; with 0 or less no time-out is set.
    if (t.timeoutSeconds > 0) attr.timeoutMSecs = static_cast<unsigned long>(t.timeoutSeconds) * 1000u;
    attr.onsuccess = &FetchTransport::OnSuccess;
    attr.onerror = &FetchTransport::OnError;
    attr.onprogress = &FetchTransport::OnProgress;
    attr.userData = active.get();
    active->startedMs = emscripten_get_now();
    Active* raw = active.get();
    // Entered before the fetch starts, because a callback that runs during the start erases the
    // record from here.
    _active.emplace(&t, std::move(active));
    // Starting can fail at once (a URL the browser refuses): the error callback has then run already.
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, t.url.c_str());
    // If that callback has run, Finish has erased the record and closed the fetch, so neither may
    // be used. `raw` is therefore only compared until the lookup shows that the record still
    // exists.
    auto it = _active.find(&t);
    if (it != _active.end() && it->second.get() == raw) raw->fetch = fetch;
}

void FetchTransport::Remove(std::shared_ptr<Transfer> transfer) {
    auto it = _active.find(transfer.get());
    if (it == _active.end()) return;  // already finished
    // Read before the erase, which destroys the record holding it.
    emscripten_fetch_t* fetch = it->second->fetch;
    _active.erase(it);
    if (!fetch) return;
    fetch->userData = nullptr;  // closing calls the error callback of a fetch in flight: it finds nothing
    emscripten_fetch_close(fetch);
}

void FetchTransport::TakeFinished(std::vector<std::shared_ptr<Transfer>>& out) {
    // OnProgress only notes the transfers that are too large; they are closed here, outside its
    // callback. One that ended in the meantime is no longer in _active and already has its
    // outcome.
    for (Transfer* key : _tooLarge) {
        auto it = _active.find(key);
        if (it == _active.end()) continue;
        // Takes its own share of the transfer, because the erase drops the record's.
        std::shared_ptr<Transfer> transfer = it->second->transfer;
        emscripten_fetch_t* fetch = it->second->fetch;
        _active.erase(it);
        if (fetch) {
            fetch->userData = nullptr;
            emscripten_fetch_close(fetch);
        }
        transfer->body.clear();
        transfer->result = HttpResult::DataProcessingError;
        transfer->error =
            "The reply is larger than the limit of " + std::to_string(transfer->maxBodyBytes) + " bytes";
        Done(transfer);
    }
    _tooLarge.clear();
    // Whatever `out` held moves into _done and would be handed out at the next call, so pass an
    // empty vector.
    out.swap(_done);
}

void FetchTransport::OnSuccess(emscripten_fetch_t* fetch) {
    auto* active = static_cast<Active*>(fetch->userData);
    if (!active) return;
    active->owner->Finish(fetch, true);
}

// Replies such as 404 arrive here as well. They have a status, so Finish treats them as having
// reached the server and reads their headers and body.
void FetchTransport::OnError(emscripten_fetch_t* fetch) {
    auto* active = static_cast<Active*>(fetch->userData);
    if (!active) return;  // closed by us
    // Status 0: no reply at all (unreachable, refused, TLS, a cross-origin refusal, the time-out).
    active->owner->Finish(fetch, fetch->status != 0);
}

void FetchTransport::OnProgress(emscripten_fetch_t* fetch) {
    auto* active = static_cast<Active*>(fetch->userData);
    // The flag keeps a transfer from being listed twice, as progress is reported repeatedly.
    if (!active || active->tooLarge) return;
    const Transfer& t = *active->transfer;
    if (!t.bufferBody && !t.decodeTexture) return;
    // totalBytes catches a reply by its announced length, before all of it has arrived; dataOffset
    // goes by how far the download has come.
    if (fetch->dataOffset > t.maxBodyBytes || fetch->totalBytes > t.maxBodyBytes) {
        active->tooLarge = true;
        active->owner->_tooLarge.push_back(active->transfer.get());
    }
}

void FetchTransport::Finish(emscripten_fetch_t* fetch, bool reachedServer) {
    auto* active = static_cast<Active*>(fetch->userData);
    // This share keeps the transfer alive once its record is erased. The flag and the start time
    // are read before that for the same reason.
    std::shared_ptr<Transfer> transfer = active->transfer;
    const bool tooLarge = active->tooLarge;
    const double elapsedMs = emscripten_get_now() - active->startedMs;
    _active.erase(transfer.get());  // `active` is gone from here on
    fetch->userData = nullptr;
    Transfer& t = *transfer;
    t.status = reachedServer ? fetch->status : 0;
    const bool keepBody = t.bufferBody || t.decodeTexture;
    // The final size is tested as well, since a reply can end without a progress call having seen
    // it exceed the limit.
    if (tooLarge || (keepBody && fetch->numBytes > t.maxBodyBytes)) {
        t.result = HttpResult::DataProcessingError;
        t.error = "The reply is larger than the limit of " + std::to_string(t.maxBodyBytes) + " bytes";
    } else if (!reachedServer) {
        t.result = HttpResult::ConnectionError;
        // A failed fetch is told from a time-out by the clock: with a limit of 5 seconds, a
        // failure after 5003 ms counts as timed out and one after 1200 ms gets the general text.
        t.error =
            t.timeoutSeconds > 0 && elapsedMs >= t.timeoutSeconds * 1000.0
                ? "Operation timed out after " + std::to_string(static_cast<long>(elapsedMs)) +
                      " milliseconds"
                : "The browser could not complete the request (no connection, TLS or cross-origin refusal)";
    } else {
        if (keepBody && fetch->data) t.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        t.responseHeaders = ResponseHeaders(fetch);
        const std::string statusLine = "HTTP " + std::to_string(t.status) +
                                       (fetch->statusText[0] ? std::string(" ") + fetch->statusText : "");
        // A reply below 400 is a success for ordinary requests, but a texture needs 200 to 299, as
        // other replies hold no picture to decode.
        if (t.status >= 400 || (t.decodeTexture && (t.status < 200 || t.status >= 300))) {
            t.result = HttpResult::ProtocolError;
            t.error = statusLine;
        } else if (t.decodeTexture) {
            std::string error;
            t.texture = TextureDecoder::Decode(t.body, &error);
            t.result = t.texture ? HttpResult::Success : HttpResult::DataProcessingError;
            if (!t.texture) t.error = std::move(error);
        } else {
            t.result = HttpResult::Success;
        }
    }
    // Closed only now, because the data, status text and headers read above belong to the fetch.
    emscripten_fetch_close(fetch);
    Done(transfer);
}

void FetchTransport::Done(const std::shared_ptr<Transfer>& transfer) {
    _done.push_back(transfer);
}

}  // namespace qv::net::detail
