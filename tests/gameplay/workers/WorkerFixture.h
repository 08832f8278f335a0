/*
 * Gives worker tests a small world: a template prefab and a manager asset written to temporary
 * content, a flat yard and a navigation surface. Tests hire through the manager, then advance the
 * engine by a frame count or until a condition holds, and read the worker's state through small
 * static helpers. The frame length is fixed, so a number of frames stands for a known span of game
 * time.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/workers/WorkerAssigner.h"
#include "gameplay/workers/WorkerManager.h"
#include "gameplay/workers/WorkerMover.h"
#include "tests/support/TempContent.h"

namespace qv::test {

// An open yard with a mesh, a worker template (walk animation, agent, inventory) and a manager that
// hires from it, at a fixed 60 frames a second.
class WorkerTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 60.f;

    // Both files are written before the manager is loaded, because the asset names the prefab as
    // its worker template. The ids "root" and "back" tie the component references to objects
    // inside the prefab.
    WorkerTest() {
        content.Write("prefabs/Worker.prefab.json", R"({ "root": { "id": "root", "name": "Worker",
          "components": [
            { "type": "Animator", "_parameters": [ { "name": "Speed", "type": "Float" } ], "_speedParameter": "Speed" },
            { "type": "HumanoidAnimationManager", "_animator": "root", "_moveName": "Speed" },
            { "type": "NavMeshAgent", "_speed": 4, "_acceleration": 30, "_angularSpeed": 720, "_radius": 0.35 },
            { "type": "WorkerMover", "_navMeshAgent": "root", "_humanoidAnimationManager": "root" },
            { "type": "InventoryManager", "_inventoryVisible": { "StackingPoint": "back" },
              "_inventoryInvisible": { "StackingPoint": "back" } } ],
          "children": [ { "id": "back", "name": "Back", "transform": { "position": [0, 1, -0.4] } } ] } })");
        content.Write("assets/Workers.asset.json",
                      R"({ "type": "WorkerManager", "workerMoverTemplate": "prefabs/Worker" })");
        manager = Assets::Load<WorkerManager>("assets/Workers");
        GameObject* yard = GameObject::Create("Yard");
        yard->AddComponent<NavMeshSource>();
        // The box is 1 high and its centre is half a unit down, so its top lies at y = 0, the
        // height at which the tests place workers and points.
        yard->transform()->SetPosition(Vec3(0.f, -0.5f, 0.f));
        yard->AddComponent<BoxCollider>()->SetSize(Vec3(30.f, 1.f, 30.f));
        // The surface is added last, when the yard's source and collider are already in place.
        GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    }

    WorkerMover* Hire(const Vec3& load, const Vec3& unload, float loadTime, float unloadTime,
                      const Vec3& at = Vec3(0.f)) {
        return manager->AssignEmployee(load, unload, loadTime, unloadTime, at);
    }
    static float Walk(const WorkerMover* w) { return w->GetComponent<Animator>()->GetFloat("Speed"); }
    static Vec3 At(const WorkerMover* w) { return w->transform()->Position(); }
    // A waiting worker is one whose mover component is disabled; it is enabled again when it walks
    // on.
    static bool Waiting(const WorkerMover* w) { return !w->Enabled(); }

    void Frames(int count) { engine.RunFrames(count, kFrame); }
    // The condition is checked before each frame and once more after the last one, so no frame
    // runs if it already holds. The limit is game time, not wall-clock time: 5 seconds are about
    // 300 frames.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            engine.Frame(kFrame);
        }
        return done();
    }

    // Members are destroyed in reverse order, so the engine goes before the content folder it
    // loaded from.
    TempContent content;
    Engine engine;
    WorkerManager* manager = nullptr;
};

}  // namespace qv::test
