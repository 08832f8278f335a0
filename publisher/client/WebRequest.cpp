#include "publisher/client/WebRequest.h"

#include "publisher/client/HeadResponse.h"
#include "publisher/client/WebResponse.h"

namespace Velmet {

using qv::net::HttpRequest;

WebRequest::Request WebRequest::Create(std::string url) {
    return Create(std::move(url), METHOD_GET, "");
}

WebRequest::Request WebRequest::Create(std::string url, std::string method, std::string_view json_data) {
    const bool body = method != METHOD_GET && !json_data.empty();
    auto request = std::make_unique<HttpRequest>(std::move(url), std::move(method));
    request->SetRequestHeader("Content-Type", "application/json");
    request->SetBufferBody(true);
    request->SetTimeout(timeout);
    if (body) request->SetUploadBody(std::string(json_data), "application/json");
    return request;
}

WebRequest::Request WebRequest::CreateRaw(std::string url, std::string method, std::string contentType,
                                          std::string data) {
    const bool body = method != METHOD_GET && !contentType.empty();
    auto request = std::make_unique<HttpRequest>(std::move(url), std::move(method));
    request->SetRequestHeader("Content-Type", contentType);
    request->SetBufferBody(true);
    request->SetTimeout(timeout);
    if (body) request->SetUploadBody(std::move(data), std::move(contentType));
    return request;
}

WebRequest::Request WebRequest::CreateHeader(std::string url) {
    auto request = std::make_unique<HttpRequest>(std::move(url), "HEAD");
    request->SetBufferBody(false);
    return request;
}

WebRequest::Request WebRequest::CreateTexture(std::string url) {
    auto request = HttpRequest::GetTexture(std::move(url));
    request->SetRequestHeader("Content-Type", "image/png");
    return request;
}

WebRequest::Request WebRequest::CreateImageUploadForm(std::string url, std::string path, std::string data,
                                                      std::string_view token) {
    auto request = std::make_unique<HttpRequest>(std::move(url), METHOD_POST);
    request->SetForm(
        {{"path", std::move(path), "text", ""}, {"data", std::move(data), "image/png", "file.png"}});
    if (!token.empty()) request->SetRequestHeader("Authorization", token);
    request->SetTimeout(kImageUploadTimeout);
    return request;
}

WebResponse WebRequest::GetResponse(const HttpRequest& request) {
    WebResponse r;
    // A transfer cut short after a 2xx status line (a reply over the size limit, a picture that does not
    // decode) is no success.
    const bool taken = request.Result() == qv::net::HttpResult::Success;
    r.success = taken && request.Status() >= 200 && request.Status() < 300;
    r.status = request.Status();
    r.error = request.Error();
    if (request.BuffersBody()) r.data = request.Body();
    return r;
}

HeadResponse WebRequest::GetHeadResponse(const HttpRequest& request) {
    return HeadResponse::From(request.Status(), request.ResponseHeader("Last-Modified"),
                              request.ResponseHeader("Content-Length"),
                              request.ResponseHeader("Content-Type"));
}

}  // namespace Velmet
