#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace Velmet {

// What a HEAD request tells about a resource.
class HeadResponse {
  public:
    using Date = std::chrono::sys_seconds;
    // 1 January of the year 1: the date of a resource that gave none.
    static Date MinDate();

    bool success = false;
    int64_t status = 0;
    Date last_edit = MinDate();  // "Last-Modified"
    int size = 0;                // "Content-Length"; 0 when absent or not a number
    std::string content_type;    // "Content-Type"

    static HeadResponse From(int64_t status, std::string_view lastModified, std::string_view contentLength,
                             std::string_view contentType);
    // An HTTP date (RFC 1123, RFC 850 or asctime form); MinDate() when it does not parse.
    static Date ParseDate(std::string_view text);
};

}  // namespace Velmet
