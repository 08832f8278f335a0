#pragma once
#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"

namespace qv::test {

// Component-wise near-equality of two vectors, reported per axis.
inline void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace qv::test
