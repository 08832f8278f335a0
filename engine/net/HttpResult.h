#pragma once
#include <cstdint>

namespace qv::net {

// How a request ended. ProtocolError: the server answered with a status of 400 or more.
// DataProcessingError: the reply arrived but could not be taken (too large, a picture that does not decode).
enum class HttpResult : uint8_t { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

const char* ToString(HttpResult result);

}  // namespace qv::net
