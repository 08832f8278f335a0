#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "publisher/client/WebTool.h"

namespace Velmet {

// The uniform result of every HTTP request: never an exception, callers test `success`.
struct WebResponse {
    bool success = false;  // a status from 200 to 299
    int64_t status = 0;    // as the client reports it (0 when no reply arrived)
    std::string data;      // the body as text; "" when the request kept no body
    std::string error;     // the transport's error text; "" when there was none

    // `data` as an unsigned 64-bit, int or boolean ("True"/"False" in any case); 0 or false when it
    // does not parse.
    uint64_t GetInt64() const;
    int GetInt() const;
    bool GetBool() const;
    // The "error" member of a JSON body; `error` when the body is empty.
    std::string GetError() const;
    template <class T>
    std::optional<T> GetData() const {
        return WebTool::JsonToObject<T>(data);
    }
};

}  // namespace Velmet
