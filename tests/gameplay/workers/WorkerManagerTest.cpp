// Hiring through an assigner, and the manager's hold on every worker: pausing and resuming them all,
// and workers that went with their scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/gameplay/workers/WorkerFixture.h"
#include "tests/support/VecAssert.h"

namespace qv {
namespace {

using test::WorkerTest;

// The points lie 12 apart on the x axis, well inside the yard, which reaches 15 to each side.
constexpr Vec3 kManagedLoad{-6.f, 0.f, 0.f};
constexpr Vec3 kManagedUnload{6.f, 0.f, 0.f};

// Adds a door and a job to the yard. The job's object stays inactive until the assigner has its
// manager, points and times, so it never becomes active half configured.
class AssignerTest : public WorkerTest {
  protected:
    AssignerTest() {
        GameObject* door = GameObject::Create("Door");
        door->transform()->SetPosition(Vec3(0.f, 0.f, 8.f));
        GameObject* job = GameObject::CreateInactive("Job");
        assigner = job->AddComponent<WorkerAssigner>();
        assigner->SetWorkerManager(manager);
        assigner->SetInstantiatingPoint(door->transform());
        assigner->SetLoadPoint(kManagedLoad);
        assigner->SetUnloadTarget(kManagedUnload);
        assigner->SetLoadTime(1.f);
        assigner->SetUnloadTime(1.f);
        job->SetActive(true);
    }
    WorkerAssigner* assigner = nullptr;
};

// The second worker is hired half a second after the first, which keeps them apart on the way and
// lets the list be checked for hiring order.
TEST_F(AssignerTest, HiringTwiceMakesTwoIndependentWorkersBothListed) {
    assigner->Assign();
    WorkerMover* first = assigner->LastHired();
    Frames(30);
    assigner->Assign();
    WorkerMover* second = assigner->LastHired();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(manager->ActiveEmployees(), (std::vector<WorkerMover*>{first, second}));
    test::ExpectVecNear(At(second), Vec3(0.f, 0.f, 8.f), 0.01f);  // at the door, where the assigner hires
    EXPECT_EQ(second->transform()->Rotation(), Quat(1.f, 0.f, 0.f, 0.f));
    for (WorkerMover* w : {first, second}) {
        EXPECT_EQ(w->LoadPoint(), kManagedLoad);
        EXPECT_EQ(w->UnloadPoint(), kManagedUnload);
        EXPECT_FLOAT_EQ(w->LoadTime(), 1.f);
    }
    // Both make their rounds, one after the other at the shared points.
    int firstUnloads = 0, secondUnloads = 0;
    // The previous state of each worker is kept so that only the frame on which a wait begins is
    // counted. A wait of one second spans about 60 frames but adds one unload.
    bool firstWas = false, secondWas = false;
    // The limit of 40 seconds covers two full rounds of both workers, including the time one may
    // lose to the other at a shared point.
    ASSERT_TRUE(RunUntil(
        [&] {
            const bool f = Waiting(first) && glm::distance(At(first), kManagedUnload) < 0.1f;
            const bool s = Waiting(second) && glm::distance(At(second), kManagedUnload) < 0.1f;
            firstUnloads += f && !firstWas;
            secondUnloads += s && !secondWas;
            firstWas = f;
            secondWas = s;
            return firstUnloads >= 2 && secondUnloads >= 2;
        },
        40.f))
        << firstUnloads << " and " << secondUnloads << " unloads";
}

TEST_F(AssignerTest, PauseAllStopsEveryWalkerAtOnceAndResumeAllSendsEachToItsDestination) {
    assigner->Assign();
    WorkerMover* first = assigner->LastHired();
    Frames(20);
    assigner->Assign();
    WorkerMover* second = assigner->LastHired();
    // The first worker has now walked for 40 frames, at most 2.7 units at speed 4, while the load
    // point is 10 units from the door. Both are therefore still on their first leg when the pause
    // comes.
    Frames(20);
    manager->PauseAll();
    for (WorkerMover* w : {first, second}) {
        EXPECT_TRUE(Waiting(w));
        EXPECT_TRUE(w->IsInteractable());
        EXPECT_EQ(Walk(w), 0.f);
        EXPECT_EQ(glm::length(w->Agent()->Velocity()), 0.f);
    }
    // Positions are taken after the pause and compared a second later, so any sliding on by a
    // leftover velocity or path would show.
    const Vec3 firstAt = At(first), secondAt = At(second);
    Frames(60);
    test::ExpectVecNear(At(first), firstAt, 1e-3f);
    test::ExpectVecNear(At(second), secondAt, 1e-3f);
    manager->ResumeAll();
    for (WorkerMover* w : {first, second}) {
        EXPECT_FALSE(Waiting(w));
        EXPECT_FLOAT_EQ(Walk(w), std::sqrt(2.f));
        // The pause must not count as an arrival: the destination is still the load point and does
        // not flip to the unload point.
        EXPECT_TRUE(w->IsCurrentDestinationLoad());
        test::ExpectVecNear(w->Agent()->Destination(), kManagedLoad, 0.05f);
    }
}

// Pausing a worker that already waits neither cancels nor restarts its wait. It sets off by itself
// at the end, with no ResumeAll.
TEST_F(AssignerTest, PausingAWaitingWorkerKeepsTheResumeItHasComing) {
    assigner->Assign();
    WorkerMover* worker = assigner->LastHired();
    ASSERT_TRUE(RunUntil([&] { return Waiting(worker); }, 10.f));
    Frames(30);
    manager->PauseAll();
    // 30 and 31 frames make 61, one more than the 60 of the one-second wait. Had the pause started
    // the wait afresh, the worker would still be standing here.
    Frames(31);  // the second of waiting ends
    EXPECT_FALSE(Waiting(worker));
    EXPECT_FALSE(worker->IsCurrentDestinationLoad());
}

// Workers destroyed with their scene must drop out of the manager's list, and a delayed resume
// still pending for one of them must not run into an error.
TEST_F(AssignerTest, WorkersGoneWithTheirSceneAreLeftOutAndTheirWaitsCallNobody) {
    // The build list is replaced by a single scene made in code, so index 0 loads a scene that has
    // no workers in it.
    engine.Scenes().SetBuildList({{"Elsewhere", "", [](Scene&) { GameObject::Create("Field"); }}});
    assigner->Assign();
    WorkerMover* worker = assigner->LastHired();
    ASSERT_TRUE(RunUntil([&] { return Waiting(worker); }, 10.f));  // a Resume is on its way
    assigner->Assign();
    ASSERT_EQ(manager->ActiveEmployees().size(), 2u);
    LogCapture log;
    engine.Scenes().LoadScene(0);
    // Two seconds are longer than the one-second wait, so the pending resume would have come due
    // by now.
    Frames(120);
    manager->PauseAll();
    manager->ResumeAll();
    EXPECT_TRUE(manager->ActiveEmployees().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AssignerTest, WithoutAManagerOrTemplateNobodyIsHiredAndTheReasonIsLogged) {
    LogCapture log;
    assigner->SetWorkerManager(nullptr);
    assigner->Assign();
    EXPECT_TRUE(log.Contains("no _workerManager"));
    // A newly created manager has no template set, which makes this the second reason: a manager
    // is there but has nothing to hire from.
    assigner->SetWorkerManager(Assets::Create<WorkerManager>());
    assigner->Assign();
    EXPECT_TRUE(log.Contains("no workerMoverTemplate"));
    // Neither attempt may leave a worker behind, so the assigner has still hired nobody.
    EXPECT_EQ(assigner->LastHired(), nullptr);
}

}  // namespace
}  // namespace qv
