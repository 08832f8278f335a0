/*
 * Plays the town through the joystick and reads the outcome from the player's components and the
 * money label. The helpers keep no state of their own, and WaitForTown comes first because most
 * others use the player without a null check. Helpers that assert return void, and their callers
 * wrap them in ASSERT_NO_FATAL_FAILURE, since a fatal assertion leaves only the function it is in.
 */
#include "tests/scenarios/Town.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIText.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"

namespace qv::test {

std::string TownTest::FreshDir() {
    static std::atomic<int> n{0};
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Without a running test there is no test info, and the name falls back to "town".
    const std::string name = std::string("qv-") + (test ? test->test_suite_name() : "town");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void TownTest::TearDown() {
    std::filesystem::remove_all(dataDir);
}

void TownTest::WaitForTown(Scenario& s) {
    ASSERT_TRUE(s.RunUntil(
        [] {
            const Scene* active = Engine::Instance().Scenes().GetActiveScene();
            // The scene index alone is not enough, as the helpers need the player object to be
            // there too.
            return active && active->BuildIndex() == kTownIndex && GameObject::Find("Player");
        },
        60.0))
        << "the boot scene never opened the town: active "
        << (Engine::Instance().Scenes().GetActiveScene()
                ? Engine::Instance().Scenes().GetActiveScene()->Name()
                : "none")
        << " t=" << s.Now();
    s.RunFor(0.5);  // settle on the ground
}

Vec2 TownTest::Where(Scenario& s) {
    const Vec3 p = s.Find("Player")->transform()->Position();
    return Vec2(p.x, p.z);
}

bool TownTest::SteerTo(Scenario& s, Vec2 target, double maxSeconds, float reach) {
    return s.RunUntil(
        [&] {
            const Vec2 to = target - Where(s);
            // Checked before normalizing, so a positive reach also keeps a zero vector out of the
            // division.
            if (glm::length(to) < reach) return true;
            // Only the direction counts, the drag is always 120 pixels long: an offset of (3, 4)
            // gives (72, 96), so the pointer goes to (712, 296).
            s.DragTo(kTouch + glm::normalize(to) * kDrag);
            return false;
        },
        maxSeconds);
}

void TownTest::Walk(Scenario& s, Vec2 target, double maxSeconds) {
    s.Press(kTouch);
    // Gives the press its own frame, because SteerTo queues its first drag before it runs one.
    s.Step();
    // The result is kept so that the joystick is released even when the walk fails.
    const bool arrived = SteerTo(s, target, maxSeconds);
    s.Release();
    s.Step(3);
    ASSERT_TRUE(arrived) << "heading for " << target.x << ", " << target.y << ", stuck at " << Where(s).x
                         << ", " << Where(s).y;
}

void TownTest::WalkTo(Scenario& s, Vec2 target, double maxSeconds) {
    ASSERT_NO_FATAL_FAILURE(Walk(s, target, maxSeconds));
    ASSERT_TRUE(s.Get<QuorviaMover>("Player")->IsInteractable());
}

int TownTest::Carried(Scenario& s) {
    return s.Get<InventoryManager>("Player")->Visible().Count();
}

int TownTest::Carried(Scenario& s, const char* kind) {
    int n = 0;
    for (const Ref<Pickable>& p : s.Get<InventoryManager>("Player")->Visible().Pickables())
        if (p && p->Definition()->Name() == kind) ++n;
    return n;
}

int TownTest::Money(Scenario& s) {
    const UIText* amount = s.Get<UIText>("Money Counter/Amount");
    // std::stoi throws if the label does not begin with a number.
    return amount ? std::stoi(amount->Text()) : -1;
}

void TownTest::GatherAndSell(Scenario& s) {
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kFieldZone));
    ASSERT_TRUE(s.RunUntil([&] { return Carried(s) == 8; }, 20.0)) << "carrying " << Carried(s);
    // Walks are straight lines, so the route turns at the square, from (0, -8) to (0, 0) and on to
    // (-10.4, 0), instead of cutting across.
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kSquare));
    ASSERT_NO_FATAL_FAILURE(WalkTo(s, kMarketZone));
    ASSERT_TRUE(s.RunUntil([&] { return Carried(s) == 0; }, 10.0)) << "carrying " << Carried(s);
    s.RunFor(0.5);  // the last sheaf lands and is paid
}

}  // namespace qv::test
