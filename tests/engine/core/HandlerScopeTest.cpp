#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

using namespace qv;

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

void LoadGame() {
    Engine::Instance().Scenes().LoadScene("Game");
}

// Runs a given action from each hook, then notes that it went on with its object still there.
struct Hooked : Component {
    std::function<void()> onCreate, onDisable, onDestroy, onPause;
    void OnCreate() override { Run(onCreate, "Create"); }
    void OnDisable() override { Run(onDisable, "Disable"); }
    void OnDestroy() override { Run(onDestroy, "Destroy"); }
    void OnApplicationPause(bool) override { Run(onPause, "Pause"); }
    void Run(const std::function<void()>& action, const char* hook) {
        if (action) action();
        Log().push_back(gameObject()->Name() + "." + hook);
    }
};

struct LoadsOnCreate : Hooked {
    void OnCreate() override {
        LoadGame();
        Hooked::OnCreate();
    }
};

// An object that raises its own event and counts the raises, as a sensor or a spawner does.
struct Alarm : Component {
    Event<int> Rang;
};

// Sends the game on from a routine, then notes where it is before its first wait.
struct Director : Component {
    int stage = 0;
    Routine Leave() {
        LoadGame();
        stage = 1;
        Log().push_back(GameObject::Find("Panel") ? "still in the menu" : "already gone");
        co_await NextFrame{};
        Log().push_back("resumed");
    }
};

// Calls from outside a frame (a tool, a test, the application's pause) into game code that loads a scene
// or destroys what the call is still working on. Each starts in the "Menu" scene.
class HandlerScopeTest : public ::testing::Test {
  protected:
    HandlerScopeTest() {
        Log().clear();
        engine.Scenes().AddToBuildList({"Menu", "", [](Scene& s) { GameObject::Create("Panel", &s); }});
        engine.Scenes().AddToBuildList({"Game", "", [](Scene& s) { GameObject::Create("Field", &s); }});
        engine.Scenes().LoadScene("Menu");
    }
    bool InGame() {
        return engine.Scenes().GetActiveScene()->Name() == "Game" && GameObject::Find("Field") &&
               !GameObject::Find("Panel") && engine.Scenes().LoadedScenes().size() == 1;
    }
    static GameObject* Panel() { return GameObject::Find("Panel"); }

    Engine engine;
};

TEST_F(HandlerScopeTest, AnEventsHandlersAllRunBeforeWhatTheyLoadOrDestroyGoes) {
    struct Case {
        const char* name;
        bool load;  // else the first handler destroys the event's own object
    };
    for (const Case& c : {Case{"load", true}, Case{"destroy the owner", false}}) {
        SCOPED_TRACE(c.name);
        engine.Scenes().LoadScene("Menu");
        Log().clear();
        auto* alarm = Panel()->AddComponent<Alarm>();
        Ref<Alarm> ref(alarm);
        alarm->Rang.Subscribe([&, c](int v) {
            if (c.load) {
                LoadGame();
            } else {
                Object::Destroy(alarm->gameObject());
            }
            Log().push_back(std::string(ref ? "owner there " : "owner gone ") + std::to_string(v));
        });
        alarm->Rang.Subscribe([](int v) { Log().push_back("second " + std::to_string(v)); });
        alarm->Rang.Raise(7);
        EXPECT_EQ(Log(), (std::vector<std::string>{"owner there 7", "second 7"}));
        EXPECT_FALSE(ref) << "gone once the raise has ended";
        EXPECT_EQ(InGame(), c.load);
    }
}

// Runs a call once from its OnUpdate, as game code in a frame does; it lives through loads.
struct Caller : Component {
    std::function<void()> call;
    void OnUpdate() override {
        if (call) std::exchange(call, nullptr)();
    }
};

TEST_F(HandlerScopeTest, HooksRunByACallOutsideAFrameSeeWhatTheyWouldInsideOne) {
    // Each case: what the first child of "Panel" asks for from a hook, and the call that runs the hooks.
    // Children "A" and "B" are both reached, and loads and destruction come in the same order, whether
    // the call comes from a frame's update or from outside a frame.
    struct Case {
        const char* name;
        std::function<void(Hooked&)> arm;
        std::function<void(GameObject& panel)> call;
    };
    const std::vector<Case> cases = {
        {"deactivating the parent", [](Hooked& h) { h.onDisable = LoadGame; },
         [](GameObject& p) { p.SetActive(false); }},
        {"destroying the parent", [](Hooked& h) { h.onDestroy = LoadGame; },
         [](GameObject& p) { Object::Destroy(&p); }},
        {"destroying a sibling from a hook",
         [](Hooked& h) {
             h.onDisable = [&h] { Object::Destroy(h.transform()->Parent()->Find("B")->gameObject()); };
         },
         [](GameObject& p) { p.SetActive(false); }},
        {"a component whose OnCreate loads, added to an active object", [](Hooked&) {},
         [](GameObject& p) { p.AddComponent<LoadsOnCreate>(); }},
        {"pausing the application", [](Hooked& h) { h.onPause = LoadGame; },
         [](GameObject&) { Engine::Instance().NotifyPause(true); }},
    };
    engine.Scenes().SceneLoaded.Subscribe([](Scene* s) { Log().push_back("loaded " + s->Name()); });
    GameObject* caller = GameObject::Create("Caller");
    caller->MarkDontDestroyOnLoad();
    auto* inFrame = caller->AddComponent<Caller>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> logs[2];
        for (const bool outside : {false, true}) {
            engine.Scenes().LoadScene("Menu");
            GameObject* panel = Panel();
            for (const char* name : {"A", "B"}) {
                GameObject* child = GameObject::Create(name);
                child->transform()->SetParent(panel->transform());
                auto* hooked = child->AddComponent<Hooked>();
                if (std::string(name) == "A") c.arm(*hooked);
            }
            Log().clear();
            if (outside) {
                c.call(*panel);
            } else {
                inFrame->call = [&] { c.call(*panel); };
                engine.Frame(0.02f);
                engine.Frame(
                    0.02f);  // a load asked for while the frame's destruction runs waits for the next
            }
            logs[outside] = Log();
        }
        EXPECT_EQ(logs[true], logs[false]);
        EXPECT_FALSE(logs[true].empty());
    }
}

TEST_F(HandlerScopeTest, ARoutineStartedOutsideAFrameRunsToItsFirstWaitBeforeItsLoad) {
    auto* director = Panel()->AddComponent<Director>();
    const RoutineHandle handle = director->StartRoutine(director->Leave());
    EXPECT_EQ(Log(), (std::vector<std::string>{"still in the menu"}));
    EXPECT_TRUE(InGame());
    EXPECT_FALSE(engine.Routines().IsRunning(handle)) << "stopped with its object";
    engine.Frame(0.02f);
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(HandlerScopeTest, WhatAThrowingHandlerAskedForWaitsForTheFramesEnd) {
    Ref<GameObject> panel(Panel());
    Event<> failing;
    failing.Subscribe([] {
        Object::Destroy(Panel());
        throw std::runtime_error("broken handler");
    });
    EXPECT_THROW(failing.Raise(), std::runtime_error);
    EXPECT_TRUE(panel) << "no game code runs while the exception unwinds";
    engine.Frame(0.02f);
    EXPECT_FALSE(panel);
}

TEST_F(HandlerScopeTest, ALoadOutsideAnyHandlerStillHappensAtOnce) {
    std::vector<std::string> loaded;
    engine.Scenes().SceneLoaded.Subscribe([&](Scene* s) { loaded.push_back(s->Name()); });
    LoadGame();
    EXPECT_TRUE(InGame());
    Object::Destroy(GameObject::Find("Field"));
    EXPECT_EQ(GameObject::Find("Field"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Game"}));
}

}  // namespace
