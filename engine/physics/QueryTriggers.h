#pragma once
#include <cstdint>

namespace qv {

// Whether a query reports trigger volumes.
enum class QueryTriggers { Collide, Ignore };

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

}  // namespace qv
