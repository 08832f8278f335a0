#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace Velmet {

class HeadResponse;
struct WebResponse;

// Builds the requests of the request layer, with fixed headers and time-outs, and turns finished ones
// into response records.
class WebRequest {
  public:
    static constexpr const char* METHOD_GET = "GET";
    static constexpr const char* METHOD_POST = "POST";
    static constexpr const char* METHOD_PATCH = "PATCH";
    static constexpr const char* METHOD_DELETE = "DELETE";
    static constexpr int timeout = 10;  // seconds
    static constexpr int kImageUploadTimeout = 200;

    using Request = std::unique_ptr<qv::net::HttpRequest>;

    // A GET with "Content-Type: application/json", the body kept, and the 10-second time-out.
    static Request Create(std::string url);
    // As above with a method; a JSON body unless the method is GET or the text is empty.
    static Request Create(std::string url, std::string method, std::string_view json_data);
    static Request CreateRaw(std::string url, std::string method, std::string contentType, std::string data);
    // A HEAD request, transport defaults.
    static Request CreateHeader(std::string url);
    // A picture download (decoded off the main thread), "Content-Type: image/png".
    static Request CreateTexture(std::string url);
    // A multipart POST: "path" (text) then "data" (file.png, image/png); "Authorization" when a token is
    // given; 200 seconds.
    static Request CreateImageUploadForm(std::string url, std::string path, std::string data,
                                         std::string_view token);

    static WebResponse GetResponse(const qv::net::HttpRequest& request);
    static HeadResponse GetHeadResponse(const qv::net::HttpRequest& request);
};

}  // namespace Velmet
