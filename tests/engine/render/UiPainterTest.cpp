/*
 * Tests the polygon that a radial fill produces for a rectangle, without drawing anything. The
 * points form a triangle fan around the first one, and two helpers measure the fan's area and test
 * whether a point lies in it. Area alone would accept a sweep from the wrong side or in the wrong
 * direction, so each case also names one point that must be covered and one that must not.
 */
#include "engine/render/UiPainter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv::render {
namespace {

// Sums the triangles that share p[0]. The absolute value makes the result independent of winding,
// and fewer than three points give 0.
double FanArea(const Vec2* p, int n) {
    double area = 0;
    for (int i = 1; i + 1 < n; ++i) {
        const Vec2 a = p[i] - p[0], b = p[i + 1] - p[0];
        area += 0.5 * std::abs(a.x * b.y - a.y * b.x);
    }
    return area;
}

bool FanContains(const Vec2* p, int n, const Vec2& q) {
    for (int i = 1; i + 1 < n; ++i) {
        auto side = [](Vec2 a, Vec2 b, Vec2 c) {
            return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        };
        const float d1 = side(p[0], p[i], q), d2 = side(p[i], p[i + 1], q), d3 = side(p[i + 1], p[0], q);
        // A point is inside a triangle when it lies on the same side of all three edges, whichever
        // way the triangle winds. Only mixed signs put it outside, so a point exactly on an edge
        // counts as inside.
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

struct RadialCase {
    FillOrigin origin;
    bool clockwise;
    float amount;
    double areaFraction;
    Vec2 inside;  // as a fraction of the rectangle, (0, 0) bottom-left
    Vec2 outside;
};

// A 200 x 100 rectangle: quarter turns cover exact quadrants even though it is not square.
const RadialCase kRadial[] = {
    {FillOrigin::Top, true, 0.25f, 0.25, {0.75f, 0.75f}, {0.25f, 0.75f}},
    {FillOrigin::Top, false, 0.25f, 0.25, {0.25f, 0.75f}, {0.75f, 0.75f}},
    {FillOrigin::Bottom, true, 0.5f, 0.5, {0.25f, 0.5f}, {0.75f, 0.5f}},
    {FillOrigin::Right, false, 0.25f, 0.25, {0.75f, 0.75f}, {0.75f, 0.25f}},
    {FillOrigin::Left, true, 0.75f, 0.75, {0.75f, 0.75f}, {0.25f, 0.25f}},
    {FillOrigin::Top, true, 1.f, 1.0, {0.1f, 0.9f}, {2.f, 2.f}},
};

TEST(UiPainterRadialFill, SweepsFromItsOriginInItsDirection) {
    // The rectangle is 200 x 100 and does not start at the origin, so a result that ignores its
    // offset fails. For the first case the inside point is (250, 125) and the expected area 0.25 *
    // 20000 = 5000.
    const PaintRect rect{{100, 50}, {300, 150}};
    for (const RadialCase& c : kRadial) {
        SCOPED_TRACE(::testing::Message() << "origin " << static_cast<int>(c.origin) << " cw " << c.clockwise
                                          << " amount " << c.amount);
        Vec2 fan[7];
        const int n =
            UiPainter::RadialFillPolygon(rect, {FillKind::Radial, c.origin, c.amount, c.clockwise}, fan, 7);
        ASSERT_GE(n, 3);
        EXPECT_NEAR(FanArea(fan, n) / (200.0 * 100.0), c.areaFraction, 1e-3);
        EXPECT_TRUE(FanContains(fan, n, rect.min + c.inside * rect.Size()));
        EXPECT_FALSE(FanContains(fan, n, rect.min + c.outside * rect.Size()));
        // Starts at 1 because point 0 is the fan's hub; the others must stay within the
        // rectangle's bounds.
        for (int i = 1; i < n; ++i) {
            EXPECT_GE(fan[i].x, rect.min.x - 1e-3f);
            EXPECT_LE(fan[i].x, rect.max.x + 1e-3f);
            EXPECT_GE(fan[i].y, rect.min.y - 1e-3f);
            EXPECT_LE(fan[i].y, rect.max.y + 1e-3f);
        }
    }
}

TEST(UiPainterRadialFill, RespectsTheCapacityAndEmptyFills) {
    const PaintRect rect{{0, 0}, {10, 10}};
    Vec2 fan[7];
    EXPECT_LE(UiPainter::RadialFillPolygon(rect, {FillKind::Radial, FillOrigin::Top, 1.f, true}, fan, 7), 7);
    // A full turn does not fit in six points, and the answer is then 0 points rather than a
    // polygon cut short.
    EXPECT_EQ(UiPainter::RadialFillPolygon(rect, {FillKind::Radial, FillOrigin::Top, 1.f, true}, fan, 6), 0);
    const int n = UiPainter::RadialFillPolygon(rect, {FillKind::Radial, FillOrigin::Top, 0.f, true}, fan, 8);
    // Only the area is fixed for an empty fill, not the number of points returned.
    EXPECT_NEAR(FanArea(fan, n), 0.0, 1e-6);
}

}  // namespace
}  // namespace qv::render
