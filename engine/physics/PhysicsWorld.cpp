#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/detail/BulletWorld.h"

namespace qv {
namespace {
// At most one engine runs, so at most one world exists; bodies and colliders reach it without a lookup.
PhysicsWorld* g_world = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() {
    g_world = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
    return g_world ? *g_world : Engine::Instance().Service<detail::BulletWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    return g_world;
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase == FramePhase::FixedSimulate) Step(Time::FixedDeltaTime());
}

}  // namespace qv
