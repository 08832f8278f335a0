/*
 * Reads a finished reply's body as a number, a boolean or an error message.
 */
#include "publisher/web/WebResponse.h"

#include "publisher/web/ErrorResponse.h"
#include "publisher/web/TextNumbers.h"

namespace Velmet {

uint64_t WebResponse::GetInt64() const {
    return TextNumbers::ParseUInt64(data).value_or(0);
}

int WebResponse::GetInt() const {
    return TextNumbers::ParseInt32(data).value_or(0);
}

bool WebResponse::GetBool() const {
    return TextNumbers::ParseBool(data).value_or(false);
}

std::string WebResponse::GetError() const {
    // Just an empty or blank body falls through to the transport's error; text that is not a JSON
    // object gives a default record, whose error is returned.
    if (const auto body = WebTool::JsonToObject<ErrorResponse>(data)) return body->error;
    return error;
}

}  // namespace Velmet
