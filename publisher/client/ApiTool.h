/*
 * Gives account API code one place for reading and writing JSON and parsing integers, with each
 * call forwarded to WebTool.
 */
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/client/WebTool.h"

namespace Velmet {

// The account API's JSON helpers: the same readings as WebTool.
class ApiTool {
  public:
    template <class T>
    static std::optional<T> JsonToObject(std::string_view json) {
        return WebTool::JsonToObject<T>(json);
    }
    template <class T>
    static std::vector<T> JsonToArray(std::string_view json) {
        // WebTool returns the array inside a wrapper object; callers receive only its list.
        return WebTool::JsonToArray<T>(json).list;
    }
    template <class T>
    static std::string ToJson(const T& data) {
        return WebTool::ToJson(data);
    }
    static int ParseInt(std::string_view int_str, int default_val) {
        return WebTool::Parse(int_str, default_val);
    }
};

}  // namespace Velmet
