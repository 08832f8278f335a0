#include "publisher/client/HeadResponse.h"

#include <ctime>

#include "publisher/wire/TextNumbers.h"

namespace Velmet {

HeadResponse::Date HeadResponse::MinDate() {
    using namespace std::chrono;
    return Date(sys_days(year(1) / January / 1).time_since_epoch());
}

HeadResponse HeadResponse::From(int64_t status, std::string_view lastModified, std::string_view contentLength,
                                std::string_view contentType) {
    HeadResponse r;
    r.success = status >= 200 && status < 300;
    r.status = status;
    r.content_type.assign(contentType);
    r.last_edit = ParseDate(lastModified);
    r.size = wire::TextNumbers::ParseInt32(contentLength).value_or(0);
    return r;
}

HeadResponse::Date HeadResponse::ParseDate(std::string_view text) {
    const std::string s(text);
    for (const char* format :
         {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT", "%a %b %d %H:%M:%S %Y"}) {
        std::tm tm{};
        const char* end = strptime(s.c_str(), format, &tm);
        if (!end || *end != '\0') continue;
        return Date(std::chrono::seconds(timegm(&tm)));
    }
    return MinDate();
}

}  // namespace Velmet
