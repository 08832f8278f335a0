#include "engine/core/JsonString.h"

#include <cstdint>

namespace qv {
namespace {

void AppendHex4(std::string& out, uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// Decodes one UTF-8 sequence at text[i]; a malformed byte stands for itself (Latin-1).
uint32_t DecodeUtf8(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[k])); };
    const uint32_t lead = byte(i);
    // Leads 0x80 to 0xC1 and from 0xF5 up cannot start a valid sequence, so they get no
    // continuation bytes and are taken alone.
    const size_t extra = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (extra == 0 || i + extra >= text.size()) return byte(i++);
    // Keeps the lead's payload bits. For E2 82 AC, extra is 2, the mask is 0x0F and cp goes 0x2,
    // 0x82, 0x20AC.
    uint32_t cp = lead & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return byte(i++);
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past 0x10FFFF are refused; only the lead is consumed,
    // so decoding resumes at the next byte.
    const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return byte(i++);
    i += extra + 1;
    return cp;
}

void AppendCodePoint(std::string& out, uint32_t cp) {
    if (cp > 0xFFFF) {
        AppendHex4(out, 0xD800 + ((cp - 0x10000) >> 10));
        AppendHex4(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
        AppendHex4(out, cp);
    }
}

// The letter of a control character's short escape; 0 when it has none in that escaping.
char EscapeLetter(char c, JsonEscaping escaping) {
    switch (c) {
        case '\a':
            return escaping == JsonEscaping::Ascii ? 'a' : 0;
        case '\b':
            return escaping == JsonEscaping::Ascii ? 'b' : 0;
        case '\t':
            return 't';
        case '\n':
            return 'n';
        case '\f':
            return escaping == JsonEscaping::Ascii ? 'f' : 0;
        case '\r':
            return 'r';
        default:
            return 0;
    }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text, JsonEscaping escaping) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 127 && escaping == JsonEscaping::Ascii) {
            AppendCodePoint(out, DecodeUtf8(text, i));
            continue;
        }
        ++i;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (const char letter = EscapeLetter(c, escaping)) {
            out += '\\';
            out += letter;
        } else if (byte < 0x20 && escaping == JsonEscaping::Utf8) {
            AppendHex4(out, byte);
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace qv
