#pragma once
#include <utility>
#include <variant>

#include "publisher/server/ApiError.h"
#include "publisher/server/WebReply.h"

namespace Velmet::server {

// What a handler returns: its reply, or the error the request was refused with (which the listener
// answers in the reply envelope).
class Answer {
  public:
    Answer(WebReply reply) : _value(std::move(reply)) {}
    Answer(ApiError error) : _value(std::move(error)) {}

    bool ok() const { return std::holds_alternative<WebReply>(_value); }
    const WebReply& reply() const { return std::get<WebReply>(_value); }
    WebReply& reply() { return std::get<WebReply>(_value); }
    const ApiError& error() const { return std::get<ApiError>(_value); }

  private:
    std::variant<WebReply, ApiError> _value;
};

}  // namespace Velmet::server
