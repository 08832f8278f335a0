// Frame cost of the physics world: bodies walking through trigger zones with contacts delivered every
// step, and the battle's sphere scans.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace {

int64_t g_contacts = 0;

// Walks back and forth across the field, keeping its vertical velocity, as a mover does.
struct Walker : qv::Component {
    qv::RigidBody* body = nullptr;
    qv::Vec3 velocity{0.f};
    float half = 50;
    void OnPhysicsStep() override {
        const qv::Vec3 p = transform()->Position();
        if ((p.x > half && velocity.x > 0) || (p.x < -half && velocity.x < 0)) velocity.x = -velocity.x;
        if ((p.z > half && velocity.z > 0) || (p.z < -half && velocity.z < 0)) velocity.z = -velocity.z;
        body->SetVelocity({velocity.x, body->Velocity().y, velocity.z});
    }
};

struct ZoneCounter : qv::Component {
    void OnTriggerEnter(qv::Collider&) override { ++g_contacts; }
    void OnTriggerExit(qv::Collider&) override { ++g_contacts; }
};

struct Field {
    std::vector<qv::Transform*> bodies;
};

// 500 capsule bodies (no gravity: no ground needed) and 200 box zones on a square of the given side.
Field BuildField(float side) {
    qv::Random::InitState(7);
    Field field;
    const float half = side * 0.5f;
    for (int i = 0; i < 200; ++i) {
        qv::GameObject* zone = qv::GameObject::Create("Zone");
        zone->transform()->SetPosition({qv::Random::Range(-half, half), 0, qv::Random::Range(-half, half)});
        auto* box = zone->AddComponent<qv::BoxCollider>();
        box->SetSize({4, 2, 4});
        box->SetIsTrigger(true);
        zone->AddComponent<ZoneCounter>();
    }
    for (int i = 0; i < 500; ++i) {
        qv::GameObject* actor = qv::GameObject::Create("Actor");
        actor->transform()->SetPosition({qv::Random::Range(-half, half), 0, qv::Random::Range(-half, half)});
        auto* capsule = actor->AddComponent<qv::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        auto* body = actor->AddComponent<qv::RigidBody>();
        body->SetUseGravity(false);
        body->SetFreezeRotation(true);
        auto* walker = actor->AddComponent<Walker>();
        walker->body = body;
        walker->half = half;
        walker->velocity = {qv::Random::Range(-4.f, 4.f), 0, qv::Random::Range(-4.f, 4.f)};
        field.bodies.push_back(actor->transform());
    }
    return field;
}

constexpr float kStep = 0.02f;  // one fixed step per frame

template <class Work>
void Measure(benchmark::State& state, qv::Engine& engine, Work&& work) {
    for (int i = 0; i < 300; ++i) {  // warm up: starts, pair lists at their working size
        engine.Frame(kStep);
        work();
    }
    g_contacts = 0;
    const uint64_t before = qv::bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Frame(kStep);
        work();
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(qv::bench::Allocations() - before) / n;
    state.counters["contacts_per_frame"] = static_cast<double>(g_contacts) / n;
}

void BM_ContactDispatchFrame(benchmark::State& state) {
    qv::Engine engine;
    BuildField(static_cast<float>(state.range(0)));
    Measure(state, engine, [] {});
}
BENCHMARK(BM_ContactDispatchFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The frame above plus 300 scans of radius 30 around bodies, as battle units look for targets.
void BM_SphereQueriesFrame(benchmark::State& state) {
    qv::Engine engine;
    Field field = BuildField(static_cast<float>(state.range(0)));
    std::vector<qv::Collider*> found;
    found.reserve(1024);
    int64_t hits = 0, queries = 0;
    Measure(state, engine, [&] {
        for (int i = 0; i < 300; ++i) {
            hits += qv::Physics::OverlapSphere(field.bodies[static_cast<size_t>(i)]->Position(), 30.f, found);
            ++queries;
        }
    });
    state.counters["colliders_per_query"] = static_cast<double>(hits) / static_cast<double>(queries);
}
BENCHMARK(BM_SphereQueriesFrame)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
