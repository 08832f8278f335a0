#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qv::utf8 {

// Byte offsets are always at code point boundaries; invalid input is never produced by these.
size_t CodePointCount(std::string_view s);
// Byte offset of the boundary after / before the one at `offset` (clamped to the ends).
size_t NextBoundary(std::string_view s, size_t offset);
size_t PrevBoundary(std::string_view s, size_t offset);
// Byte offset of the index-th code point (the end when index is past it).
size_t OffsetOfIndex(std::string_view s, size_t index);
// Appends the well-formed printable code points of `in` to `out` (control characters and malformed
// sequences are dropped), at most `maxCodePoints` of them; returns how many were appended.
size_t AppendPrintable(std::string& out, std::string_view in, size_t maxCodePoints);
// Longest prefix of at most `maxCodePoints` code points.
std::string_view Truncate(std::string_view s, size_t maxCodePoints);

}  // namespace qv::utf8
