/*
 * Sends requests as coroutines and reads integers from text; the URL form builds a request and
 * awaits the other form.
 */
#include "publisher/client/WebTool.h"

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "publisher/client/WebRequest.h"
#include "publisher/client/WebResponse.h"
#include "publisher/wire/TextNumbers.h"

namespace Velmet {

int WebTool::Parse(std::string_view int_str, int default_val) {
    return wire::TextNumbers::ParseInt32(int_str).value_or(default_val);
}

qv::Routine WebTool::SendRequest(std::string url, WebResponse& response) {
    co_await SendRequest(WebRequest::Create(std::move(url)), response);
}

// The response is held by reference across the wait, so the caller must keep it alive until the
// routine ends.
qv::Routine WebTool::SendRequest(std::unique_ptr<qv::net::HttpRequest> request, WebResponse& response) {
    co_await qv::WaitFor(request->Send());
    if (request->Result() != qv::net::HttpResult::Success) qv::Log::Info(request->Error());
    // Filled after a failed transfer too.
    response = WebRequest::GetResponse(*request);
}

}  // namespace Velmet
