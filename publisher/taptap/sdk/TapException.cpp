/*
 * Turns a failed request into a C++ exception. TapException is itself a std::runtime_error, so a
 * handler for it must come before one for the base.
 */
#include "publisher/taptap/sdk/TapException.h"

namespace qv::taptap {

TapException::TapException(int code, std::string message)
    : std::runtime_error("TapException " + std::to_string(code) + ": " + message),
      _code(code),
      _message(std::move(message)) {}

void ThrowFailure(const TapFailure& failure) {
    if (failure.sdk) throw TapException(failure.code, failure.message);
    throw std::runtime_error(failure.message);
}

}  // namespace qv::taptap
