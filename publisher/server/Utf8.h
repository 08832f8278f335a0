#pragma once
#include <string_view>

namespace Velmet::server {

class Utf8 {
  public:
    // Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past
    // U+10FFFF.
    static bool IsValid(std::string_view text);
    // Any C0 control character or DEL.
    static bool HasControl(std::string_view text);
    // Code points in well-formed text.
    static size_t Length(std::string_view text);
};

}  // namespace Velmet::server
