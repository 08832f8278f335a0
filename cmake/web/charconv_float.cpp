/*
 * Finds the shortest decimal text that reads back as the given float or double and writes it,
 * without a terminator, into the caller's range. Both std::to_chars overloads share one template:
 * it tries rising digit counts, builds a fixed and a scientific form from the digits found, and
 * copies one of them out.
 */
#include "qv_charconv_float.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Parses at the precision of T, so a float is rounded once from the decimal text and not through a
// double first.
template <class T>
T ReadBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

template <class T>
std::to_chars_result Shortest(char* first, char* last, T value, int maxDigits) {
    std::string out;
    if (std::isnan(value)) {
        out = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        out = value < 0 ? "-inf" : "inf";
    } else {
        char sci[64];
        // Nine digits tell any two floats apart and 17 any two doubles, so the last try reads back
        // even when the shorter ones fail.
        for (int digits = 1; digits <= maxDigits; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            if (ReadBack<T>(sci) == value) break;
        }
        // sci is [-]d[.ddd]e(+|-)XX: the digits and the exponent, and from them the fixed form.
        const char* e = std::strchr(sci, 'e');
        // Taken from the text because -0.0 < 0 is false; negative zero thus comes out as "-0".
        const bool negative = sci[0] == '-';
        std::string digits;
        for (const char* p = sci + (negative ? 1 : 0); p < e; ++p)
            if (*p != '.') digits += *p;
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        const int exponent = std::atoi(e + 1);
        std::string fixed = negative ? "-" : "";
        if (value == 0) {
            fixed += "0";
        } else if (exponent < 0) {
            // For 0.00015 the digits are "15" and the exponent -4, so three zeros follow the
            // point. The scientific "1.5e-04" is also seven characters, and the tie goes to fixed.
            fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
            char whole[400];  // a whole number: its exact digits, as printf's fixed form has them
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
            fixed += whole;
        } else {
            // For 12.5 the digits are "125" and the exponent 1: two go before the point, the rest
            // after it.
            fixed += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                     digits.substr(static_cast<size_t>(exponent) + 1);
        }
        std::string scientific = negative ? "-" : "";
        scientific += digits.substr(0, 1);
        if (digits.size() > 1) scientific += "." + digits.substr(1);
        char tail[8];
        std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        scientific += tail;
        out = scientific.size() < fixed.size() ? scientific : fixed;
    }
    // When the text does not fit, the range is left untouched.
    if (static_cast<size_t>(last - first) < out.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

}  // namespace

namespace std {

to_chars_result to_chars(char* first, char* last, float value) {
    return Shortest(first, last, value, 9);
}

to_chars_result to_chars(char* first, char* last, double value) {
    return Shortest(first, last, value, 17);
}

}  // namespace std
