#pragma once
#include <string>
#include <string_view>

namespace qv {

// How AppendJsonString writes a string's characters.
enum class JsonEscaping {
    // Content files: the quote, the backslash and every control character escaped (\t \n \r by letter,
    // the others as \u00XX); UTF-8 written as it is.
    Utf8,
    // ASCII only, for files read back byte by byte: the quote, the backslash and the control characters
    // 7, 8, 9, 10, 12 and 13 as \a \b \t \n \f \r; other control bytes as they are; characters above 127
    // as \u escapes of their UTF-16 units (a byte that is no UTF-8 stands for itself, as in Latin-1).
    Ascii,
};

// Appends text between double quotes.
void AppendJsonString(std::string& out, std::string_view text, JsonEscaping escaping);

}  // namespace qv
