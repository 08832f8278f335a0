#pragma once
#include <cstddef>
#include <string>

namespace Velmet::wire {

// Bytes written as text for digests, signatures and random identifiers.
class HexText {
  public:
    // Two lower-case hexadecimal digits per byte, in order.
    static std::string Encode(const unsigned char* bytes, size_t count);
};

}  // namespace Velmet::wire
