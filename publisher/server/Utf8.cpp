/*
 * Checks and measures UTF-8 text in single passes that copy nothing. Length counts the bytes that
 * start a code point, so its result is a true count only for text that IsValid accepts.
 */
#include "publisher/server/Utf8.h"

#include <cstdint>

namespace Velmet::server {

bool Utf8::IsValid(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        uint32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // A cut-off sequence must fail before its bytes are read: a three-byte lead at index 4 of
        // a six-byte text gives 4 + 2 >= 6.
        if (i + static_cast<size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The bytes C0 80 decode to 0, below the two-byte minimum 0x80, so they are overlong.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

bool Utf8::HasControl(std::string_view text) {
    for (const char ch : text) {
        // Where char is signed, a byte such as 0xE4 would be negative and count as a control
        // character without this cast.
        const auto c = static_cast<uint8_t>(ch);
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

size_t Utf8::Length(std::string_view text) {
    size_t n = 0;
    for (const char ch : text)
        if ((static_cast<uint8_t>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace Velmet::server
