#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace qv;

namespace {

struct Runner : Component {
    std::vector<std::string> log;
    Routine Steps() {
        log.push_back("a");
        co_await NextFrame{};
        log.push_back("b");
        co_await WaitSeconds(0.5f);
        log.push_back("c");
    }
    Routine Realtime() {
        co_await WaitRealtime(100);
        log.push_back("real");
    }
    Routine Scaled() {
        co_await WaitSeconds(0.1f);
        log.push_back("scaled");
    }
    Routine Child() {
        log.push_back("child-start");
        co_await NextFrame{};
        log.push_back("child-end");
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent-after");
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    Engine engine;
    Runner* runner = GameObject::Create("r")->AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesInLaterFrames) {
    runner->StartRoutine(runner->Steps());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a"}));
    engine.Frame(0.1f);
    EXPECT_EQ(runner->log.back(), "b");
    for (int i = 0; i < 4; ++i) engine.Frame(0.1f);
    EXPECT_EQ(runner->log.size(), 2u);  // 0.4 s of the 0.5 s wait
    engine.Frame(0.1f);
    EXPECT_EQ(runner->log.back(), "c");
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsButNotRealtimeOnes) {
    Time::SetTimeScale(0);
    runner->StartRoutine(runner->Scaled());
    runner->StartRoutine(runner->Realtime());
    for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    for (int i = 0; i < 6; ++i) engine.Frame(0.02f);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInline) {
    runner->StartRoutine(runner->Parent());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"child-start"}));
    engine.Frame(0.02f);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"child-start", "child-end", "parent-after"}));
}

TEST_F(RoutineTest, StopRulesByHandleDeactivationAndDestruction) {
    struct Case {
        const char* name;
        std::function<void(Runner*, RoutineHandle)> stop;
        bool stops;
    };
    const Case cases[] = {
        {"handle", [](Runner* r, RoutineHandle h) { r->StopRoutine(h); }, true},
        {"all", [](Runner* r, RoutineHandle) { r->StopAllRoutines(); }, true},
        {"deactivate", [](Runner* r, RoutineHandle) { r->gameObject()->SetActive(false); }, true},
        {"destroy", [](Runner* r, RoutineHandle) { Object::Destroy(r->gameObject()); }, true},
        {"disable component only", [](Runner* r, RoutineHandle) { r->SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runner* r = GameObject::Create(c.name)->AddComponent<Runner>();
        RoutineHandle h = r->StartRoutine(r->Forever());
        engine.Frame(0.02f);
        c.stop(r, h);
        const bool alive = engine.Routines().IsRunning(h);
        EXPECT_EQ(alive, !c.stops);
        if (!c.stops) r->StopRoutine(h);
    }
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StaleHandleDoesNotStopTheSlotsNextRoutine) {
    RoutineHandle first = runner->StartRoutine(runner->Forever());
    runner->StopRoutine(first);
    RoutineHandle second = runner->StartRoutine(runner->Forever());
    runner->StopRoutine(first);  // stale
    EXPECT_TRUE(engine.Routines().IsRunning(second));
}

TEST_F(RoutineTest, ExceptionIsLoggedAndTheRoutineEnds) {
    LogCapture log;
    runner->StartRoutine(runner->Throws());
    engine.Frame(0.02f);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

struct Flag final : AwaitableOperation {
    bool done = false;
    bool IsDone() const override { return done; }
};

TEST_F(RoutineTest, AwaitableOperationResumesOnTheFrameAfterItCompletes) {
    Flag op;
    bool resumed = false;
    struct Waiter : Component {
        Routine Wait(const Flag& f, bool& out) {
            co_await WaitFor(f);
            out = true;
        }
    };
    auto* w = GameObject::Create()->AddComponent<Waiter>();
    w->StartRoutine(w->Wait(op, resumed));
    engine.Frame(0.02f);
    EXPECT_FALSE(resumed);
    op.done = true;
    engine.Frame(0.02f);
    EXPECT_TRUE(resumed);
}

}  // namespace
