#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

namespace qv::test {

// A level built in code: a root marked as navigation geometry holding the ground and the walls, a
// surface with the default agent, and agents walking on it at a fixed 60 frames a second.
class NavTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 60.f;

    NavTest() {
        level = GameObject::Create("Level");
        level->AddComponent<NavMeshSource>();
        GameObject* nav = GameObject::Create("Navigation");
        surface = nav->AddComponent<NavMeshSurface>();
    }

    // A box of marked geometry below the level root (the ground, a wall, a crate).
    GameObject* Box(const std::string& name, const Vec3& center, const Vec3& size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(level->transform(), false);
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // Ground with its top at y = 0, centred on the origin.
    GameObject* Ground(float sizeX = 40.f, float sizeZ = 40.f) {
        return Box("Ground", Vec3(0.f, -0.5f, 0.f), Vec3(sizeX, 1.f, sizeZ));
    }
    NavMeshAgent* Agent(const std::string& name, const Vec3& at, float speed = 3.5f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(speed);
        agent->SetRadius(0.4f);
        return agent;
    }

    void Frames(int count) { engine.RunFrames(count, kFrame); }
    // Steps until the predicate holds; false when it did not within the seconds.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            engine.Frame(kFrame);
        }
        return done();
    }
    static Vec3 At(const NavMeshAgent* agent) { return agent->transform()->Position(); }

    Engine engine;
    GameObject* level = nullptr;
    NavMeshSurface* surface = nullptr;
};

}  // namespace qv::test
