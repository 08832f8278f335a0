#pragma once
#include <stdexcept>

namespace qv {

// The save file text does not have the save file layout.
class SaveFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace qv
