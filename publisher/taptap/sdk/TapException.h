#pragma once
#include <stdexcept>
#include <string>

#include "publisher/taptap/sdk/TapFailure.h"

namespace qv::taptap {

// An SDK failure raised to the caller: the platform's code and message.
class TapException : public std::runtime_error {
  public:
    TapException(int code, std::string message);
    int Code() const { return _code; }
    const std::string& Message() const { return _message; }

  private:
    int _code;
    std::string _message;
};

// Raises a request's failure: a TapException for an SDK failure, a std::runtime_error otherwise.
[[noreturn]] void ThrowFailure(const TapFailure& failure);

}  // namespace qv::taptap
