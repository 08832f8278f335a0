/*
 * Turns each byte into two characters, high four bits first, so 0x4F gives "4f" and three bytes
 * give six characters.
 */
#include "publisher/wire/HexText.h"

namespace Velmet::wire {

std::string HexText::Encode(const unsigned char* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

}  // namespace Velmet::wire
