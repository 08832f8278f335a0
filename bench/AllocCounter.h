#pragma once
#include <cstdint>

namespace qv::bench {
// Heap allocations made by this process so far (every global operator new counts).
uint64_t Allocations();
}  // namespace qv::bench
