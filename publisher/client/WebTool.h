#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "publisher/wire/JsonRecord.h"
#include "publisher/wire/ListJson.h"

namespace qv::net {
class HttpRequest;
}

namespace Velmet {

struct WebResponse;

// JSON helpers and the plain send of the request layer.
class WebTool {
  public:
    // A record read from JSON text: none for empty text; a default record for text that is not a JSON
    // object. Absent members keep their defaults.
    template <class T>
    static std::optional<T> JsonToObject(std::string_view json) {
        return wire::ReadRecord<T>(json);
    }
    // A top-level JSON array, read by wrapping it as the member "list" of an object; an empty list for
    // text that does not read that way.
    template <class T>
    static wire::ListJson<T> JsonToArray(std::string_view json) {
        std::string wrapped = "{ \"list\": ";
        wrapped.append(json);
        wrapped += '}';
        wire::ListJson<T> list{};
        if (wire::ReadJson(wrapped, wire::SlotOf(list)) != wire::JsonReadResult::Read)
            return wire::ListJson<T>{};
        return list;
    }
    template <class T>
    static std::string ToJson(const T& data) {
        return wire::WriteRecord(data);
    }
    // The decimal integer in the text, or `default_val`.
    static int Parse(std::string_view int_str, int default_val);

    // Sends a GET made by WebRequest::Create and fills `response` in the frame the reply arrives; it has
    // no time-out beyond the request's own. A failed transfer's error text goes to the log.
    static qv::Routine SendRequest(std::string url, WebResponse& response);
    static qv::Routine SendRequest(std::unique_ptr<qv::net::HttpRequest> request, WebResponse& response);
};

}  // namespace Velmet
