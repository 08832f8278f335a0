// The voice limit: rapid repeats of one sound never sound more than its voices at once, the newest
// start replaces the oldest voice, starts closer than the interval are dropped, and sounds do not limit
// each other.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/VoiceLimiter.h"

namespace qv {
namespace {

const int kCoin = 1, kClick = 2;

struct Stream {
    double rate;    // starts asked for per second
    double length;  // of the sound, seconds
    VoiceLimiter::Limits limits;
    double seconds;  // of asking
    int admitted;    // starts heard
    int mostAtOnce;  // voices sounding together at worst
};

// A start asked for and, when admitted, given its mixer channel.
VoiceLimiter::Admission Start(VoiceLimiter& limiter, const int* sound, double now, double length,
                              const VoiceLimiter::Limits& limits, int channel) {
    const VoiceLimiter::Admission a = limiter.Request(sound, now, length, limits);
    if (a.start) limiter.SetChannel(channel);
    return a;
}

class VoiceLimiterStreams : public ::testing::TestWithParam<Stream> {};

TEST_P(VoiceLimiterStreams, KeepsRapidRepeatsWithinTheLimit) {
    const Stream& s = GetParam();
    VoiceLimiter limiter;
    int admitted = 0, most = 0, channel = 0;
    const int requests = static_cast<int>(s.rate * s.seconds + 0.5);
    for (int i = 0; i < requests; ++i) {
        const double now = i / s.rate;
        if (Start(limiter, &kCoin, now, s.length, s.limits, channel % 8).start) {
            ++admitted;
            ++channel;
        }
        most = std::max(most, limiter.Sounding(&kCoin, now));
    }
    EXPECT_EQ(admitted, s.admitted);
    EXPECT_EQ(most, s.mostAtOnce);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VoiceLimiterStreams,
    ::testing::Values(
        // Ten coins a second, each ringing for 0.5 s, three voices: every coin is heard, three at most.
        Stream{10, 0.5, {3, 0.0}, 1.0, 10, 3},
        // Sixty ticks a second (one a frame), at most one every 0.1 s: ten a second.
        Stream{60, 0.05, {4, 0.1}, 1.0, 10, 1},
        // A single voice: each start cuts the one before.
        Stream{20, 1.0, {1, 0.0}, 1.0, 20, 1},
        // Slow repeats of a short sound never meet the limit.
        Stream{2, 0.2, {1, 0.0}, 3.0, 6, 1}));

TEST(VoiceLimiter, TheNewestStartStopsTheOldestVoiceOfThatSoundOnly) {
    VoiceLimiter limiter;
    const VoiceLimiter::Limits two{2, 0.0};
    ASSERT_TRUE(Start(limiter, &kCoin, 0.0, 1.0, two, 4).start);
    ASSERT_TRUE(Start(limiter, &kClick, 0.05, 1.0, two, 5).start);
    ASSERT_TRUE(Start(limiter, &kCoin, 0.1, 1.0, two, 6).start);
    const auto third = Start(limiter, &kCoin, 0.2, 1.0, two, 7);
    ASSERT_TRUE(third.start);
    EXPECT_EQ(third.stopChannel, 4) << "the oldest coin goes, not the click";
    EXPECT_EQ(limiter.Sounding(&kCoin, 0.3), 2);
    EXPECT_EQ(limiter.Sounding(&kClick, 0.3), 1);
    // Voices end by the clock: once they have rung out, a start replaces nothing.
    const auto later = limiter.Request(&kCoin, 5.0, 1.0, two);
    EXPECT_TRUE(later.start);
    EXPECT_EQ(later.stopChannel, -1);
    EXPECT_EQ(limiter.Sounding(&kCoin, 5.0), 1);
}

TEST(VoiceLimiter, AChannelTheMixerGaveToAnotherSoundIsNeverStoppedForTheOldOne) {
    VoiceLimiter limiter;
    const VoiceLimiter::Limits one{1, 0.0};
    ASSERT_TRUE(Start(limiter, &kCoin, 0.0, 1.0, one, 3).start);
    // The coin ended a little before the clock says; the mixer hands its channel to a click.
    ASSERT_TRUE(Start(limiter, &kClick, 0.9, 0.1, one, 3).start);
    const auto next = Start(limiter, &kCoin, 0.95, 1.0, one, 2);
    EXPECT_TRUE(next.start);
    EXPECT_EQ(next.stopChannel, -1) << "channel 3 plays the click now";
    // A channel stopped from elsewhere frees its voice.
    limiter.ChannelStopped(2);
    EXPECT_EQ(limiter.Sounding(&kCoin, 0.96), 0);
}

}  // namespace
}  // namespace qv
