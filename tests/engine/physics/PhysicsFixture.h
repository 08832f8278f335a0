/*
 * Gives physics tests an engine, ready-made objects and a record of the trigger calls they
 * receive. ContactLog components on the objects append to one static list; a test advances the
 * simulation with Steps, then reads and empties the list with Take. With a ContactLog on both
 * objects, one contact makes two entries.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace qv::test {

// Every contact call as "<receiver object>.Enter(<other object>)", shared so it outlives the objects.
inline std::vector<std::string>& Contacts() {
    static std::vector<std::string> log;
    return log;
}

class ContactLog : public Component {
  public:
    void OnTriggerEnter(Collider& other) override { Add("Enter", other); }
    void OnTriggerExit(Collider& other) override { Add("Exit", other); }

  private:
    void Add(const char* what, Collider& other) {
        Contacts().push_back(gameObject()->Name() + "." + what + "(" + other.gameObject()->Name() + ")");
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    // The list is static and may still hold entries from an earlier test in the same process.
    PhysicsTest() { Contacts().clear(); }
    // Empties the list as it returns it, so a call gives just what came in since the last one.
    std::vector<std::string> Take() { return std::exchange(Contacts(), {}); }
    // Each frame lasts one fixed time step, so a frame count is also a count of physics steps.
    void Steps(int count) { engine.RunFrames(count, engine.GetClock().fixedDeltaTime); }

    // A static box trigger.
    GameObject* Zone(const std::string& name, const Vec3& position, const Vec3& size = Vec3(2.f)) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        // No RigidBody is added, which is what makes the zone static.
        box->SetIsTrigger(true);
        go->AddComponent<ContactLog>();
        return go;
    }
    // A weightless capsule body, the shape of an actor.
    GameObject* Actor(const std::string& name, const Vec3& position, bool kinematic = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2.f);
        auto* body = go->AddComponent<RigidBody>();
        body->SetUseGravity(false);
        body->SetFreezeRotation(true);
        body->SetIsKinematic(kinematic);
        go->AddComponent<ContactLog>();
        return go;
    }

    Engine engine;
};

}  // namespace qv::test
