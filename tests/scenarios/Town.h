#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/MathUtil.h"
#include "tests/scenarios/Scenario.h"

namespace qv::test {

// A fixture for playthroughs of the real town from boot: a fresh data folder of the test's own (removed
// afterwards), waiting for the town to open, walking with the joystick, what the player carries and the
// balance.
class TownTest : public ::testing::Test {
  public:
    static constexpr int kTownIndex = 1;
    static constexpr Vec2 kTouch{640.f, 200.f};  // where the joystick is pressed
    static constexpr float kDrag = 120.f;
    // Points of the town (x, z).
    static constexpr Vec2 kFieldZone{0.f, -8.f};
    static constexpr Vec2 kSquare{0.f, 0.f};
    static constexpr Vec2 kMarketZone{-10.4f, 0.f};
    static constexpr Vec2 kBankZone{0.f, 4.3f};
    static constexpr Vec2 kFirstPriceTag{-10.f, -8.f};  // the second field, 30

    // Boots from the boot scene until the town is up.
    static void WaitForTown(Scenario& s);
    static Vec2 Where(Scenario& s);
    // With the joystick held down, re-aims it at the target every frame until the player is within reach;
    // false if that takes longer than maxSeconds.
    static bool SteerTo(Scenario& s, Vec2 target, double maxSeconds, float reach = 0.2f);
    // Steers straight to a point, lets go there and stands; fails where it got stuck.
    static void Walk(Scenario& s, Vec2 target, double maxSeconds = 15.0);
    // Walks there, and the player is free to act (nothing holds it).
    static void WalkTo(Scenario& s, Vec2 target, double maxSeconds = 15.0);
    static int Carried(Scenario& s);
    static int Carried(Scenario& s, const char* kind);
    // The money counter's amount; -1 without one.
    static int Money(Scenario& s);
    // Gathers a full back at the wheat field and sells it all at the market stall.
    static void GatherAndSell(Scenario& s);

  protected:
    void TearDown() override;

    const std::string dataDir = FreshDir();

  private:
    static std::string FreshDir();
};

}  // namespace qv::test
