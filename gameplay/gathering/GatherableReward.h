#pragma once
#include <cstdint>

namespace qv {

class PickablePool;

// What one hit pays: how many items of which pool; empty is (no pool, 0).
struct GatherableReward {
    qv::PickablePool* PickablePool = nullptr;
    int32_t Amount = 0;
};

}  // namespace qv
