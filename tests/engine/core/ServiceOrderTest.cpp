/*
 * Pins down the order in which engine services, component callbacks, routines and scene
 * notifications run. Small services append their name and the current phase or scene to one shared
 * log, recorded components and a routine write to the same log, and each test compares it with an
 * exact sequence. A service's place comes from the phases and order numbers in its kPhases table,
 * not from when it was created. Tests empty the log between steps, so each comparison covers one
 * stretch of frames or one scene load.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Recorder.h"

using namespace qv;
using test::Calls;
using test::Recorder;

namespace {

// These strings become part of the expected log entries, so changing one means changing the
// sequences in the tests.
const char* PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input:
            return "Input";
        case FramePhase::Network:
            return "Network";
        case FramePhase::FixedSimulate:
            return "FixedSimulate";
        case FramePhase::Navigation:
            return "Navigation";
        case FramePhase::Tweens:
            return "Tweens";
        case FramePhase::Render:
            return "Render";
    }
    // Reached just for a value outside the listed phases, which would then show up in the log as a
    // question mark.
    return "?";
}

// Services that log "<name>.Loaded <scene>" and "<name>.Unloaded <scene>", and "<name>.<phase>".
template <class Self>
class Notified : public EngineService {
  public:
    void OnSceneLoaded(Scene& s) override {
        // Self is the deriving service, so its kName is found at compile time and each service
        // needs nothing more than that constant to be told apart in the log.
        Calls().push_back(std::string(Self::kName) + ".Loaded " + s.Name());
    }
    void OnSceneUnloaded(Scene& s) override {
        Calls().push_back(std::string(Self::kName) + ".Unloaded " + s.Name());
    }
};
// Phase logging is kept apart from scene logging so that a service with no phases, such as Cache,
// can derive from Notified alone.
template <class Self>
class Logged : public Notified<Self> {
  public:
    void OnPhase(FramePhase phase) override {
        Calls().push_back(std::string(Self::kName) + "." + PhaseName(phase));
    }
};

struct Early final : Logged<Early> {
    static constexpr const char* kName = "early";
    // Lower order numbers run first within a phase, so -10 puts this ahead of Late's 10 in Tweens.
    // The table lists Tweens first, yet Input is the earlier phase and decides this service's
    // place in scene notifications.
    static constexpr ServicePhase kPhases[] = {{FramePhase::Tweens, -10}, {FramePhase::Input, 0}};
};
struct Late final : Logged<Late> {
    static constexpr const char* kName = "late";
    static constexpr ServicePhase kPhases[] = {{FramePhase::Tweens, 10}};
};
struct Pump final : Logged<Pump> {
    static constexpr const char* kName = "pump";
    static constexpr ServicePhase kPhases[] = {{FramePhase::Network, 0}};
};
struct Crowd final : Logged<Crowd> {
    static constexpr const char* kName = "crowd";
    static constexpr ServicePhase kPhases[] = {{FramePhase::Navigation, 0}};
};
struct Sim final : Logged<Sim> {
    static constexpr const char* kName = "sim";
    static constexpr ServicePhase kPhases[] = {{FramePhase::FixedSimulate, 0}};
};
struct Draw final : Logged<Draw> {
    static constexpr const char* kName = "draw";
    static constexpr ServicePhase kPhases[] = {{FramePhase::Render, 0}};
};
// No phase: only scene notifications.
struct Cache final : Notified<Cache> {
    static constexpr const char* kName = "cache";
};

// Creates Joiner (same phase, runs earlier) and Late (a later phase) during its own phase.
struct Joiner final : Logged<Joiner> {
    static constexpr const char* kName = "joiner";
    // The -5 places this before Spawner's 0 in the same phase. When Spawner creates it, its turn
    // has already passed.
    static constexpr ServicePhase kPhases[] = {{FramePhase::Input, -5}};
};
struct Spawner final : Logged<Spawner> {
    static constexpr const char* kName = "spawner";
    static constexpr ServicePhase kPhases[] = {{FramePhase::Input, 0}};
    void OnPhase(FramePhase phase) override {
        // Logging comes first so that this entry precedes anything the new services might write.
        Logged<Spawner>::OnPhase(phase);
        // These calls repeat each frame, but a service that exists is reused: the second frame in
        // the test logs joiner and late once each.
        Engine::Instance().Service<Joiner>();
        Engine::Instance().Service<Late>();
    }
};

// Logs "w.Routine" every frame from a routine.
class Walker : public Component {
  public:
    void OnCreate() override { StartRoutine(Walk()); }

  private:
    Routine Walk() {
        for (;;) {
            // The wait hands control back to the engine; without it the endless loop would never
            // return. As it stands before the push, the first entry appears only after a wait.
            co_await NextFrame{};
            Calls().push_back("w.Routine");
        }
    }
};

class ServiceOrderTest : public ::testing::Test {
  protected:
    void SetUp() override { Calls().clear(); }
    // Hands over the log and leaves an empty one behind, so the next check sees just the calls
    // made since this one.
    std::vector<std::string> Take() { return std::exchange(Calls(), {}); }
    Engine engine;
};

TEST_F(ServiceOrderTest, ServicesRunInTheirDeclaredPhaseAndOrderNotInCreationOrder) {
    // Draw is created first although Render comes last in the expected log, so an engine running
    // services by creation order would fail here.
    engine.Service<Draw>();
    engine.Service<Late>();
    engine.Service<Crowd>();
    engine.Service<Sim>();
    engine.Service<Pump>();
    engine.Service<Early>();
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    GameObject::Create("w")->AddComponent<Walker>();
    engine.Frame(0.02f);
    // The first frame also contains one-time entries such as creation and start, so it is
    // discarded and the steady second frame is compared.
    Take();
    engine.Frame(0.02f);
    // The 0.02 frame holds one fixed step, so PhysicsStep and FixedSimulate appear once each.
    // Component callbacks sit between service phases: Update and the routine come before
    // Navigation, and LateUpdate falls between Tweens and Render.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"early.Input", "pump.Network", "a.PhysicsStep", "sim.FixedSimulate",
                                        "a.Update", "w.Routine", "crowd.Navigation", "early.Tweens",
                                        "late.Tweens", "a.LateUpdate", "draw.Render"}));
}

TEST_F(ServiceOrderTest, AServiceCreatedDuringItsPhaseRunsFromThatPhasesNextTurn) {
    engine.Service<Spawner>();
    engine.Frame(0.01f);
    // Joiner came too late for this Input phase; Late was there before its own phase began.
    EXPECT_EQ(Take(), (std::vector<std::string>{"spawner.Input", "late.Tweens"}));
    engine.Frame(0.01f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"joiner.Input", "spawner.Input", "late.Tweens"}));
}

TEST_F(ServiceOrderTest, ServicesHearOfALoadedSceneAfterItsObjectsAreEnabledAndBeforeTheyStart) {
    for (const char* name : {"Boot", "Level1"})
        engine.Scenes().AddToBuildList(
            {name, "", [name](Scene& s) {
                 GameObject::Create(std::string(name) + "Root", &s)->AddComponent<Recorder>();
             }});
    // Created first but expected last among the notified services, because it declares no phase.
    engine.Service<Cache>();
    engine.Service<Crowd>();
    engine.Service<Early>();
    engine.Frame(0.005f);
    Take();
    // The subscriber logs to the same list, which shows that services hear of a scene before event
    // subscribers do.
    engine.Scenes().SceneLoaded.Subscribe([](Scene* s) { Calls().push_back("event " + s->Name()); });
    engine.Scenes().LoadScene(0);
    // Notified in frame order of their earliest phase: Input, Navigation, then the one without a phase.
    EXPECT_EQ(Take(), (std::vector<std::string>{"BootRoot.Create", "BootRoot.Enable", "early.Loaded Boot",
                                                "crowd.Loaded Boot", "cache.Loaded Boot", "event Boot"}));
    engine.Frame(0.005f);  // no fixed step yet
    // The two frames so far add up to 0.01, less than a fixed step, so no PhysicsStep appears.
    // Start comes after the Input phase and directly before the first Update.
    EXPECT_EQ(Take(), (std::vector<std::string>{"early.Input", "BootRoot.Start", "BootRoot.Update",
                                                "crowd.Navigation", "early.Tweens", "BootRoot.LateUpdate"}));
    engine.Scenes().LoadScene("Level1");
    // Services hear of the unload once the old objects are destroyed and before the new scene's
    // objects are created, so their Unloaded entries separate the two scenes.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"BootRoot.Disable", "BootRoot.Destroy", "early.Unloaded Boot",
                                        "crowd.Unloaded Boot", "cache.Unloaded Boot", "Level1Root.Create",
                                        "Level1Root.Enable", "early.Loaded Level1", "crowd.Loaded Level1",
                                        "cache.Loaded Level1", "event Level1"}));
}

}  // namespace
