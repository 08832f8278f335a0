#pragma once
#include <stdexcept>

namespace qv {

// A saveable value was given a state of a kind it cannot hold.
class InvalidCastError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace qv
