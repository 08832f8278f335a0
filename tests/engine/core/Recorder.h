/*
 * Provides a component that writes each hook it receives into one log shared by the program, so a
 * test can compare the order of calls across several objects.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv::test {

// Shared log of hook calls, "<object>.<hook>", so tests can assert the exact order.
inline std::vector<std::string>& Calls() {
    // As a static in an inline function, this is one vector for all the test files that include
    // the header; entries stay until a test clears them.
    static std::vector<std::string> calls;
    return calls;
}

class Recorder : public Component {
  public:
    void OnCreate() override { Add("Create"); }
    void OnEnable() override { Add("Enable"); }
    void OnDisable() override { Add("Disable"); }
    void OnStart() override { Add("Start"); }
    void OnUpdate() override { Add("Update"); }
    void OnLateUpdate() override { Add("LateUpdate"); }
    void OnPhysicsStep() override { Add("PhysicsStep"); }
    void OnDestroy() override { Add("Destroy"); }
    void OnApplicationPause(bool p) override { Add(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Add("Quit"); }

  private:
    // The name is read at the time of the call, so the object must still be reachable, even in
    // OnDestroy.
    void Add(const char* hook) { Calls().push_back(gameObject()->Name() + "." + hook); }
};

}  // namespace qv::test
