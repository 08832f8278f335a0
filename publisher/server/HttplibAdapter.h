#pragma once

#include "publisher/server/WebContext.h"
#include "publisher/server/WebReply.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace Velmet::server {

// The one place where requests and replies meet the HTTP library: a request context from its request,
// and a handler's reply written into its response with the cross-origin headers.
class HttplibAdapter {
  public:
    static WebContext ContextOf(const httplib::Request& request);
    static void Write(const WebReply& reply, httplib::Response& response);
};

}  // namespace Velmet::server
