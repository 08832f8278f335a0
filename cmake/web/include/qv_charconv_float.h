// Emscripten 3.1.6's libc++ declares std::to_chars for floating point but does not have it (a call
// resolves to the deleted bool overload). The web build includes this before every file: the shortest
// text that reads back as the same number, in the form C++17 gives it (fixed or scientific, whichever is
// shorter, fixed on a tie).
#pragma once
#ifdef __cplusplus
#include <charconv>

namespace std {
to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
}  // namespace std
#endif
