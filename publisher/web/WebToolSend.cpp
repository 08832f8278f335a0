// WebTool's plain send; the rest of WebTool (JSON, numbers) needs no network and lives in WebTool.cpp.
#include "engine/core/Log.h"
#include "engine/net/Delay.h"
#include "engine/net/HttpRequest.h"
#include "publisher/web/WebRequest.h"
#include "publisher/web/WebResponse.h"
#include "publisher/web/WebTool.h"

namespace Velmet {

qv::Routine WebTool::SendRequest(std::string url, WebResponse& response) {
    co_await SendRequest(WebRequest::Create(std::move(url)), response);
}

qv::Routine WebTool::SendRequest(std::unique_ptr<qv::net::HttpRequest> request, WebResponse& response) {
    request->Send();
    while (!request->IsDone()) co_await qv::net::Delay(200);
    if (request->Result() != qv::net::HttpResult::Success) qv::Log::Info(request->Error());
    response = WebRequest::GetResponse(*request);
}

}  // namespace Velmet
