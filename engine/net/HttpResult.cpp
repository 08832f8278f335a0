/*
 * Gives each HttpResult value its enumerator's name as a string literal, so callers never free it;
 * a value outside the enum falls through to "?".
 */
#include "engine/net/HttpResult.h"

namespace qv::net {

const char* ToString(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress:
            return "InProgress";
        case HttpResult::Success:
            return "Success";
        case HttpResult::ConnectionError:
            return "ConnectionError";
        case HttpResult::ProtocolError:
            return "ProtocolError";
        case HttpResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "?";
}

}  // namespace qv::net
