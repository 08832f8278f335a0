/*
 * Checks that 32-bit addition and subtraction clamp to the nearest limit instead of wrapping
 * round.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/MathUtil.h"

namespace {
using namespace qv;

TEST(MathUtil, SumsOfMoneyAndCountsStopAtTheThirtyTwoBitLimits) {
    struct Case {
        int32_t a, b, sum, difference;
    };
    // 0 - INT32_MIN would be 2147483648, one past the maximum, so it clamps; -1 - INT32_MIN is
    // exactly INT32_MAX and needs no clamping.
    const Case cases[] = {
        {2, 3, 5, -1},
        {2147483600, 100, INT32_MAX, 2147483500},
        {INT32_MAX, 1, INT32_MAX, INT32_MAX - 1},
        {INT32_MIN, -1, INT32_MIN, INT32_MIN + 1},
        {INT32_MIN, 1, INT32_MIN + 1, INT32_MIN},
        {0, INT32_MIN, INT32_MIN, INT32_MAX},
        {-1, INT32_MIN, INT32_MIN, INT32_MAX},
        {INT32_MAX, INT32_MIN, -1, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(math::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(math::SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

}  // namespace
