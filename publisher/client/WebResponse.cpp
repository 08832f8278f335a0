/*
 * Reads the kept body text anew at every call and changes no field, so the getters may be called
 * in any order.
 */
#include "publisher/client/WebResponse.h"

#include "publisher/wire/ErrorResponse.h"
#include "publisher/wire/TextNumbers.h"

namespace Velmet {

uint64_t WebResponse::GetInt64() const {
    return wire::TextNumbers::ParseUInt64(data).value_or(0);
}

int WebResponse::GetInt() const {
    return wire::TextNumbers::ParseInt32(data).value_or(0);
}

bool WebResponse::GetBool() const {
    return wire::TextNumbers::ParseBool(data).value_or(false);
}

std::string WebResponse::GetError() const {
    // Non-empty text that is not a JSON object still gives a default record, so its `error` is
    // returned then, not the transport's.
    if (const auto body = WebTool::JsonToObject<wire::ErrorResponse>(data)) return body->error;
    return error;
}

}  // namespace Velmet
