// The town as shipped, loaded on its own: its mesh, and the worker's job wired from price tag to template.
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/economy/SavedUnlock.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/workers/WorkerAssigner.h"
#include "gameplay/workers/WorkerManager.h"
#include "gameplay/workers/WorkerMover.h"

namespace qv {
namespace {

// The content setup has to come before the scene is loaded by its index, and the log capture
// before the load, so that errors from loading the town are counted.
TEST(TownWorker, TheTownHasAMeshRoundItsBuildingsAndAJobThatThePriceTagHires) {
    Engine engine;
    Content::Setup();
    LogCapture log;
    engine.Scenes().LoadScene(1);
    engine.Frame(1.f / 60.f);
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;

    ASSERT_TRUE(GameObject::Find("Navigation")->GetComponent<NavMeshSurface>()->HasMesh());
    NavMeshHit hit;
    // The search radius stays small on purpose: a wide one could reach past a building's walls,
    // find the mesh outside and report a hit.
    for (const Vec3& building : {Vec3(-10, 0, 10), Vec3(11, 0, 11), Vec3(0, 0, -14.6f), Vec3(0, 0, 7.2f)})
        EXPECT_FALSE(NavMesh::SamplePosition(building, hit, 0.3f)) << "inside a building at " << building.x;
    EXPECT_NE(GameObject::Find("Player")->GetComponent<NavMeshObstacle>(), nullptr)
        << "workers steer round him";

    auto* job = GameObject::Find("Field Worker Job")->GetComponent<WorkerAssigner>();
    ASSERT_NE(job, nullptr);
    ASSERT_NE(job->GetWorkerManager(), nullptr);
    // The tolerance is tighter here than for the buildings, because these are the two places the
    // worker has to walk to and they must lie practically on the mesh itself.
    EXPECT_TRUE(NavMesh::SamplePosition(job->LoadPoint(), hit, 0.05f)) << "the field's zone is on the mesh";
    EXPECT_TRUE(NavMesh::SamplePosition(job->UnloadTarget(), hit, 0.05f)) << "so is the bank's";
    auto* purchase = GameObject::Find("Hire Field Worker")->GetComponent<SavedUnlock>();
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->TimesUnlocked(), 0);

    // Raising the event directly skips the payment and tests only what is wired to it. The hiring
    // happens within the call: no frame runs afterwards, yet the worker already stands on the mesh
    // with a path.
    purchase->OnApplied().Invoke();  // what buying it does
    WorkerMover* worker = job->LastHired();
    ASSERT_NE(worker, nullptr);
    EXPECT_TRUE(worker->Agent() && worker->Agent()->IsOnNavMesh())
        << "it comes out of the house onto the mesh";
    EXPECT_TRUE(worker->Agent()->HasPath());
    EXPECT_TRUE(worker->GetComponent<RigidBody>()->IsKinematic()) << "zones feel it";
    EXPECT_GT(worker->GetComponent<InventoryManager>()->Visible().Layout().GetCapacity(), 0)
        << "it carries a pile";
    // Comparing the whole list also shows that one purchase hires exactly one worker.
    EXPECT_EQ(job->GetWorkerManager()->ActiveEmployees(), std::vector<WorkerMover*>{worker});
}

}  // namespace
}  // namespace qv
