// The frame-time readout's averages: nothing until half a second of frames is in, then frames per
// second and the milliseconds of a frame, of its simulation and of its drawing over that half second.
#include <gtest/gtest.h>

#include "engine/render/FrameStats.h"

namespace qv::render {
namespace {

TEST(FrameStats, AveragesEachHalfSecondOfFrames) {
    FrameStats stats;
    EXPECT_EQ(stats.Text(), "");
    for (int i = 0; i < 29; ++i) stats.AddFrame(1.0 / 60.0, 0.002, 0.008);
    EXPECT_EQ(stats.Text(), "") << "not half a second yet";
    stats.AddFrame(1.0 / 60.0 + 1e-9, 0.002, 0.008);
    EXPECT_NEAR(stats.FramesPerSecond(), 60.0, 1e-3);
    EXPECT_NEAR(stats.FrameMs(), 16.667, 1e-3);
    EXPECT_NEAR(stats.SimulationMs(), 2.0, 1e-9);
    EXPECT_NEAR(stats.DrawingMs(), 8.0, 1e-9);
    EXPECT_EQ(stats.Text(), "60 fps  16.7 ms a frame  (simulation 2.0 ms, drawing 8.0 ms)");
    // The next half second starts afresh: a slow stretch shows as it is, not blended with the last.
    for (int i = 0; i < 11; ++i) stats.AddFrame(0.05, 0.03, 0.015);
    EXPECT_NEAR(stats.FramesPerSecond(), 20.0, 1e-6);
    EXPECT_NEAR(stats.SimulationMs(), 30.0, 1e-6);
    EXPECT_NEAR(stats.DrawingMs(), 15.0, 1e-6);
}

}  // namespace
}  // namespace qv::render
