/*
 * Converts cpp-httplib requests into WebContext and WebReply back into httplib responses, keeping
 * no state between calls.
 */
#include "publisher/server/HttplibAdapter.h"

#include <httplib.h>

namespace Velmet::server {

WebContext HttplibAdapter::ContextOf(const httplib::Request& request) {
    WebContext::Headers headers;
    headers.reserve(request.headers.size());
    // httplib keeps headers in a multimap, so a name sent twice gives two entries here.
    for (const auto& [name, value] : request.headers) headers.emplace_back(name, value);
    return WebContext::Create(request.method, request.target, std::move(headers), request.body,
                              request.remote_addr);
}

void HttplibAdapter::Write(const WebReply& reply, httplib::Response& response) {
    for (const auto& [name, value] : WebReply::kCrossOrigin) response.set_header(name, value);
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.status = reply.status;
    // Either one is enough: an empty body with a type still sets Content-Type, while a bare status
    // reply sets no content.
    if (!reply.body.empty() || !reply.content_type.empty())
        response.set_content(reply.body, reply.content_type);
}

}  // namespace Velmet::server
