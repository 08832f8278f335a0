/*
 * Checks how an index and a RowColumnHeight layout become a position in a pile centred on its
 * origin. The parameterized cases walk through one full layout and past its end, and the single
 * tests take the capacity, the one-column and one-row shapes and the input that is refused. No
 * engine is needed, as GetPoint works from its arguments alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "gameplay/helpers/QuorviaHelper.h"

namespace qv::test {
namespace {

struct SlotCase {
    int index;
    Vec3 expected;
};

class GetPointTest : public ::testing::TestWithParam<SlotCase> {
  protected:
    static RowColumnHeight Layout() {
        RowColumnHeight l;
        l.RowCount = 2;
        l.ColumnCount = 3;
        l.HeightCount = 4;
        l.RowColumnOffset = 0.5f;
        l.HeightOffset = 0.25f;
        return l;
    }
};

// Index 23 is 3 * 6 + 5: layer 3 gives y = 0.75, and the remaining 5 is row 1, column 2. Centring
// gives x = (2 - 1) * 0.5 = 0.5 and z = (1 - 0.5) * 0.5 = 0.25.
TEST_P(GetPointTest, TwoRowsThreeColumnsFourLayers) {
    const Vec3 p = QuorviaHelper::GetPoint(GetParam().index, Layout());
    EXPECT_FLOAT_EQ(p.x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(p.y, GetParam().expected.y);
    EXPECT_FLOAT_EQ(p.z, GetParam().expected.z);
}

// Columns first, then rows, then a layer up; index 24 is past the capacity and goes on above.
INSTANTIATE_TEST_SUITE_P(Slots, GetPointTest,
                         ::testing::Values(SlotCase{0, {-0.5f, 0, -0.25f}}, SlotCase{1, {0, 0, -0.25f}},
                                           SlotCase{2, {0.5f, 0, -0.25f}}, SlotCase{3, {-0.5f, 0, 0.25f}},
                                           SlotCase{5, {0.5f, 0, 0.25f}}, SlotCase{6, {-0.5f, 0.25f, -0.25f}},
                                           SlotCase{23, {0.5f, 0.75f, 0.25f}},
                                           SlotCase{24, {-0.5f, 1.0f, -0.25f}}));

TEST(GetPoint, CapacityIsRowsTimesColumnsTimesLayers) {
    RowColumnHeight l;
    l.RowCount = 2;
    l.ColumnCount = 3;
    l.HeightCount = 4;
    EXPECT_EQ(l.GetCapacity(), 24);
}

TEST(GetPoint, ASingleColumnPileRisesOnTheOriginsAxis) {
    RowColumnHeight l;
    l.RowCount = 1;
    l.ColumnCount = 1;
    l.HeightCount = 3;
    l.RowColumnOffset = 0.7f;
    l.HeightOffset = 0.2f;
    // Runs past the three layers on purpose: the height goes on growing by 0.2 per item.
    for (int i = 0; i < 10; ++i) {
        const Vec3 p = QuorviaHelper::GetPoint(i, l);
        EXPECT_FLOAT_EQ(p.x, 0.f) << i;
        EXPECT_FLOAT_EQ(p.y, 0.2f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(p.z, 0.f) << i;
    }
}

TEST(GetPoint, ASingleRowSpreadsAlongTheRightAxisCentred) {
    RowColumnHeight l;
    l.RowCount = 1;
    l.ColumnCount = 4;
    l.RowColumnOffset = 1.f;
    l.HeightOffset = 1.f;
    EXPECT_FLOAT_EQ(QuorviaHelper::GetPoint(0, l).x, -1.5f);
    EXPECT_FLOAT_EQ(QuorviaHelper::GetPoint(3, l).x, 1.5f);
    // Four columns fill the only row, so index 4 starts the next layer.
    EXPECT_FLOAT_EQ(QuorviaHelper::GetPoint(4, l).y, 1.f);
    EXPECT_FLOAT_EQ(QuorviaHelper::GetPoint(4, l).z, 0.f);
}

TEST(GetPoint, ANegativeIndexOrAnEmptyLayoutThrows) {
    RowColumnHeight l;
    EXPECT_THROW(QuorviaHelper::GetPoint(-1, l), std::invalid_argument);
    l.ColumnCount = 0;
    EXPECT_THROW(QuorviaHelper::GetPoint(0, l), std::invalid_argument);
    // Restored so that the row count alone causes the next throw.
    l.ColumnCount = 1;
    l.RowCount = 0;
    EXPECT_THROW(QuorviaHelper::GetPoint(0, l), std::invalid_argument);
}

}  // namespace
}  // namespace qv::test
