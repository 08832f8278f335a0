#pragma once
#include <charconv>
#include <cstdint>
#include <string_view>

namespace qv {

// An int in plain decimal digits (a leading minus when negative), formatted on the stack so that counters
// updated every frame allocate nothing.
class DecimalText {
  public:
    explicit DecimalText(int32_t value) {
        const auto result = std::to_chars(_digits, _digits + sizeof _digits, value);
        _length = static_cast<size_t>(result.ptr - _digits);
    }
    std::string_view View() const { return std::string_view(_digits, _length); }
    operator std::string_view() const { return View(); }

  private:
    char _digits[12];
    size_t _length = 0;
};

}  // namespace qv
