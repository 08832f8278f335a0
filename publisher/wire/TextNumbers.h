#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace Velmet::wire {

// Numbers and booleans read from text as servers write them: surrounding white space is allowed, an
// integer may carry a sign (only '+' when unsigned), and booleans are "True" or "False" in any case.
class TextNumbers {
  public:
    static std::optional<int32_t> ParseInt32(std::string_view text);
    static std::optional<uint64_t> ParseUInt64(std::string_view text);
    static std::optional<bool> ParseBool(std::string_view text);
};

}  // namespace Velmet::wire
