/*
 * Walks and filters UTF-8 by byte offset. AppendPrintable is the gate for outside text: it
 * validates each sequence through Decode and keeps only printable code points. The counting and
 * boundary functions merely look for continuation bytes, so they rely on text that has already
 * passed that gate.
 */
#include "engine/ui/Utf8.h"

#include <cstdint>

namespace qv::utf8 {
namespace {

bool IsContinuation(unsigned char c) {
    // Continuation bytes have the form 10xxxxxx.
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed sequence at s[i] with its code point, or 0 when it is malformed
// (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short).
size_t Decode(std::string_view s, size_t i, uint32_t& cp) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t min;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        // The lead byte gives the length and top bits; min is the smallest code point that needs
        // this length, so C0 80, which decodes to 0, is refused below.
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(b)) return 0;
        // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool Printable(uint32_t cp) {
    // Line breaks and tabs fall below 0x20, which keeps filtered text on a single line.
    return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp <= 0x9F);
}

}  // namespace

size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return n;
}

size_t NextBoundary(std::string_view s, size_t offset) {
    if (offset >= s.size()) return s.size();
    // Leaves the current lead byte first, then skips its continuation bytes.
    ++offset;
    while (offset < s.size() && IsContinuation(static_cast<unsigned char>(s[offset]))) ++offset;
    return offset;
}

size_t PrevBoundary(std::string_view s, size_t offset) {
    if (offset > s.size()) offset = s.size();
    if (offset == 0) return 0;
    --offset;
    while (offset > 0 && IsContinuation(static_cast<unsigned char>(s[offset]))) --offset;
    return offset;
}

size_t OffsetOfIndex(std::string_view s, size_t index) {
    size_t offset = 0;
    for (size_t i = 0; i < index && offset < s.size(); ++i) offset = NextBoundary(s, offset);
    return offset;
}

size_t AppendPrintable(std::string& out, std::string_view in, size_t maxCodePoints) {
    size_t added = 0;
    for (size_t i = 0; i < in.size() && added < maxCodePoints;) {
        uint32_t cp = 0;
        const size_t len = Decode(in, i, cp);
        if (len == 0) {
            // Skips one byte only, so a good character after a broken lead survives: E2 41 still
            // yields "A".
            ++i;
            continue;
        }
        if (Printable(cp)) {
            out.append(in.substr(i, len));
            // Dropped characters do not use up the allowance.
            ++added;
        }
        i += len;
    }
    return added;
}

std::string_view Truncate(std::string_view s, size_t maxCodePoints) {
    // The view points into s, so it lasts only as long as that text does.
    return s.substr(0, OffsetOfIndex(s, maxCodePoints));
}

}  // namespace qv::utf8
