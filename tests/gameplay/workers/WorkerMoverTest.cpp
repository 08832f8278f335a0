// One worker's round: walking, waiting at each point for its time, trading only while it waits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "tests/gameplay/workers/WorkerFixture.h"
#include "tests/support/VecAssert.h"

namespace qv {
namespace {

using test::WorkerTest;

// The points are 8 apart. A worker hired at the default origin has 4 units to its first stop and 8
// on each later leg.
constexpr Vec3 kLoad{-4.f, 0.f, 0.f};
constexpr Vec3 kUnload{4.f, 0.f, 0.f};

// One stay at a point, with start and end in game time as seen after the frame on which the change
// happened.
struct Wait {
    bool atLoad;
    double start, end;
};

TEST_F(WorkerTest, AlternatesWaitsOfItsLoadAndUnloadTimesAndTradesExactlyWhileWaiting) {
    WorkerMover* worker = Hire(kLoad, kUnload, 2.f, 3.f, Vec3(0.f, 0.f, 5.f));
    ASSERT_NE(worker, nullptr);
    const InventoryManager* inventory = worker->GetComponent<InventoryManager>();
    EXPECT_FALSE(Waiting(worker)) << "a new worker walks to the load point at once";
    EXPECT_TRUE(worker->IsCurrentDestinationLoad());
    EXPECT_FLOAT_EQ(Walk(worker), std::sqrt(2.f));
    // From (0, 0, 5) to the load point is the root of 16 + 25, about 6.4, so a distance above 6
    // means the path was found without waiting for a frame.
    EXPECT_GT(worker->Agent()->RemainingDistance(), 6.f) << "the path is there on the frame it is hired";

    std::vector<Wait> waits;
    bool wasWaiting = false;
    // The loop ends as soon as the fifth wait begins, or at 30 seconds of game time if the worker
    // gets stuck.
    while (waits.size() < 5 && Time::Now() < 30.0) {
        Frames(1);
        const bool waiting = Waiting(worker);
        // Checked on every frame, so the inventory may not open or close even one frame apart from
        // the wait.
        ASSERT_EQ(inventory->IsInteractable(), waiting) << "at " << Time::Now();
        if (waiting && !wasWaiting) {
            const bool atLoad = glm::distance(At(worker), kLoad) < 0.1f;
            ASSERT_TRUE(atLoad || glm::distance(At(worker), kUnload) < 0.1f) << "it waits only at its points";
            EXPECT_EQ(Walk(worker), 0.f);
            waits.push_back({atLoad, Time::Now(), 0.0});
        }
        if (!waiting && wasWaiting) {
            waits.back().end = Time::Now();
            EXPECT_FLOAT_EQ(Walk(worker), std::sqrt(2.f));
        }
        wasWaiting = waiting;
    }
    ASSERT_EQ(waits.size(), 5u);
    // The last wait is left out because its end was never recorded; the first four give two waits
    // at each point.
    for (size_t i = 0; i + 1 < waits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(waits[i].atLoad, i % 2 == 0) << "load, unload, load, ...";
        // Start and end are both read at whole frames, so a length may be off by about a frame;
        // 1.5 frames are 25 milliseconds.
        EXPECT_NEAR(waits[i].end - waits[i].start, waits[i].atLoad ? 2.0 : 3.0, 1.5 * kFrame);
    }
}

TEST_F(WorkerTest, AWaitOfNoTimeSendsTheWorkerOnAtTheNextDelayedCallUpdate) {
    WorkerMover* worker = Hire(kLoad, kUnload, 0.f, 0.f);
    ASSERT_TRUE(RunUntil([&] { return Waiting(worker); }, 5.f));
    EXPECT_FALSE(worker->IsCurrentDestinationLoad()) << "next it goes to the unload point";
    Frames(1);
    EXPECT_FALSE(Waiting(worker)) << "one frame of waiting";
    // More than 7 of the 8 units remain, so the worker has a new path and has only just left the
    // load point.
    EXPECT_GT(worker->Agent()->RemainingDistance(), 7.f);
    ASSERT_TRUE(RunUntil([&] { return Waiting(worker); }, 5.f));
    test::ExpectVecNear(At(worker), kUnload, 0.1f);
}

TEST_F(WorkerTest, WaitsCountScaledTime) {
    WorkerMover* worker = Hire(kLoad, kUnload, 1.f, 1.f);
    ASSERT_TRUE(RunUntil([&] { return Waiting(worker); }, 5.f));
    Time::SetTimeScale(0.f);
    // These frames would be two seconds at normal speed, twice the wait.
    Frames(120);
    EXPECT_TRUE(Waiting(worker)) << "frozen time never ends a wait";
    Time::SetTimeScale(1.f);
    // The wait needs 60 frames of running time; two more allow for the frame on which it began.
    Frames(62);
    EXPECT_FALSE(Waiting(worker));
}

TEST_F(WorkerTest, AWorkerWithoutAMeshStandsStillWithoutEndlessWaits) {
    // The surface is switched off before hiring, so the worker starts with no mesh under it. With
    // wait times of zero, a false arrival would set it switching between points frame after frame.
    GameObject::Find("Navigation")->SetActive(false);
    WorkerMover* worker = Hire(kLoad, kUnload, 0.f, 0.f, Vec3(1.f, 0.f, 1.f));
    Frames(120);
    EXPECT_FALSE(Waiting(worker)) << "it never arrives, so it never waits";
    test::ExpectVecNear(At(worker), Vec3(1.f, 0.f, 1.f));
}

}  // namespace
}  // namespace qv
