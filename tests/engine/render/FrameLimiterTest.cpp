#include <gtest/gtest.h>

#include <thread>

#include "engine/render/FrameLimiter.h"

using namespace qv::render;

namespace {

// Only lower bounds on sums: frames are paced to absolute deadlines, so one frame may be short after a
// late wake-up on a loaded machine, but N paced frames never take less than N periods.
TEST(FrameLimiterTest, PacedFramesLastAtLeastOnePeriodAndALateFrameIsNotFollowedByABurst) {
    FrameLimiter limiter;
    limiter.SetRate(100);            // 10 ms
    EXPECT_EQ(limiter.Wait(), 0.f);  // the first call starts the schedule
    float paced = 0;
    for (int i = 0; i < 3; ++i) paced += limiter.Wait();
    EXPECT_GE(paced, 0.0295f);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));  // a slow frame
    EXPECT_GE(limiter.Wait(), 0.039f);
    // The schedule moved: the frames after it are paced again instead of catching up back to back.
    float after = 0;
    for (int i = 0; i < 2; ++i) after += limiter.Wait();
    EXPECT_GE(after, 0.0195f);
}

TEST(FrameLimiterTest, ResetStartsAFreshScheduleAndNoRateDoesNotWait) {
    FrameLimiter limiter;
    limiter.SetRate(100);
    limiter.Wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a pause
    limiter.Reset();
    EXPECT_EQ(limiter.Wait(), 0.f);  // the pause is not reported as a frame
    limiter.SetRate(0);
    EXPECT_EQ(limiter.Rate(), 0);
    EXPECT_EQ(limiter.Wait(), 0.f);  // a new rate restarts the schedule too
    EXPECT_GE(limiter.Wait(), 0.f);
}

}  // namespace

// "No limit" is stored as -1: it must not fall back to any rate (a display's 60 Hz included). A hundred
// frames paced at even 60 Hz would take 1.65 s; unpaced they take next to nothing.
TEST(FrameLimiterTest, NoLimitNeverSleeps) {
    for (int rate : {-1, 0}) {
        FrameLimiter limiter;
        limiter.SetRate(rate);
        EXPECT_FALSE(limiter.Paces()) << rate;
        limiter.Wait();
        float total = 0;
        for (int i = 0; i < 100; ++i) total += limiter.Wait();
        EXPECT_LT(total, 0.5f) << rate;
    }
    FrameLimiter paced;
    paced.SetRate(120);
    EXPECT_TRUE(paced.Paces());
}
