#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/FormPart.h"
#include "engine/net/HttpResult.h"
#include "engine/net/detail/Transfer.h"

namespace qv::net {

// One HTTP request: set it up, Send it, and wait for it from a routine (`co_await WaitFor(request)`);
// it never blocks the frame. Replies are taken on the network thread and handed over at the start of a
// frame, so a routine waiting on a request resumes in the routine phase of the frame it finished in.
// Peer and host verification of TLS are always on. Lives on the main thread; destroying a request in
// flight aborts it. Not movable: waiting routines point at it.
class HttpRequest final : public AwaitableOperation {
  public:
    static constexpr int kDefaultTimeoutSeconds = 30;
    static constexpr size_t kDefaultMaxBodyBytes = size_t{1} << 20;     // API replies
    static constexpr size_t kDefaultMaxTextureBytes = size_t{8} << 20;  // banner pictures

    explicit HttpRequest(std::string url = {}, std::string method = "GET");
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // A download of a PNG or JPEG picture, decoded off the main thread into Texture(); it follows redirects
    // to any https address.
    static std::unique_ptr<HttpRequest> GetTexture(std::string url);

    // Set-up, before Send (changes after it are refused with an error in the log).
    const std::string& Url() const { return _transfer->url; }
    void SetUrl(std::string url);
    const std::string& Method() const { return _transfer->method; }
    // A method name (letters only); anything else is refused with an error in the log.
    void SetMethod(std::string method);
    // Adds or replaces a request header; names and values with line breaks are refused.
    void SetRequestHeader(std::string_view name, std::string_view value);
    std::string_view GetRequestHeader(std::string_view name) const;
    // Raw bytes sent as the body; GET and HEAD requests never carry one.
    void SetUploadBody(std::string bytes, std::string contentType);
    bool HasUploadBody() const { return _transfer->hasUpload; }
    const std::string& UploadBody() const { return _transfer->upload; }
    const std::string& UploadContentType() const { return _transfer->uploadType; }
    // A multipart/form-data body, parts in order.
    void SetForm(std::vector<FormPart> parts);
    const std::vector<FormPart>& Form() const { return _transfer->form; }
    // Whole seconds for the whole transfer; 0 for none.
    int Timeout() const { return _transfer->timeoutSeconds; }
    void SetTimeout(int seconds);
    // Whether the reply body is kept (Body()); when not, it is read and dropped.
    bool BuffersBody() const { return _transfer->bufferBody; }
    void SetBufferBody(bool buffer);
    // A longer reply ends the request as a DataProcessingError.
    size_t MaxBodyBytes() const { return _transfer->maxBodyBytes; }
    void SetMaxBodyBytes(size_t bytes);
    bool DecodesTexture() const { return _transfer->decodeTexture; }
    // Redirects are followed only to the request's own origin, except for a request allowed to follow
    // them to any https address (picture downloads from a content network).
    bool FollowsHttpsRedirectsAnywhere() const { return _transfer->httpsRedirectsAnywhere; }
    void SetFollowHttpsRedirectsAnywhere(bool allow);

    // Starts the transfer; returns the request, to be awaited. Only the first call sends.
    HttpRequest& Send();
    // Ends a request in flight at once, as a ConnectionError "Request aborted"; nothing otherwise.
    void Abort();
    bool IsSent() const { return _sent; }
    bool IsDone() const override { return _done; }

    // The outcome, once done.
    HttpResult Result() const { return _result; }
    // The HTTP status code; 0 when no reply arrived.
    int64_t Status() const { return _status; }
    // The transport's error text ("" when there was none); for a status of 400 or more, the status line.
    const std::string& Error() const { return _error; }
    const std::string& Body() const { return _body; }
    // The last header of that name in the reply (names compare without case); empty when absent.
    std::string_view ResponseHeader(std::string_view name) const;
    const HeaderList& ResponseHeaders() const { return _responseHeaders; }
    // The decoded picture of a texture download; null unless it succeeded.
    const std::shared_ptr<UITexture>& Texture() const { return _texture; }

  private:
    friend class HttpClient;
    bool CanChange(const char* what) const;
    void Finish(detail::Transfer& outcome);
    void FinishLocally(HttpResult result, std::string error);

    std::shared_ptr<detail::Transfer> _transfer;
    bool _sent = false;
    bool _done = false;
    HttpResult _result = HttpResult::InProgress;
    int64_t _status = 0;
    std::string _error;
    std::string _body;
    HeaderList _responseHeaders;
    std::shared_ptr<UITexture> _texture;
};

}  // namespace qv::net
