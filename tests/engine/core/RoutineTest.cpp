/*
 * Checks when routines run, wait, stop and end. StartRoutine runs a body up to its first wait at
 * once; after that Engine::Frame resumes it when its wait is over. The bodies write to a log on
 * their component, and the tests compare that log with the frames they have driven. Handles and
 * the engine's running count show whether a routine has ended or was stopped, including when it
 * stops itself while its own body is executing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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
        // Awaiting Child passes control into its body, and this body goes on only once Child has
        // finished.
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
    // Declared after engine because members are initialised in order, and the object must be
    // created in an engine that already exists.
    Runner* runner = GameObject::Create("r")->AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesInLaterFrames) {
    runner->StartRoutine(runner->Steps());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a"}));
    engine.Frame(0.1f);
    EXPECT_EQ(runner->log.back(), "b");
    // The 0.5 s wait began in the frame that logged "b", so four frames of 0.1 s leave it short
    // and the fifth ends it.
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
    // Ten frames make 0.2 s of real time but no scaled time, so the scaled wait has made no
    // progress when the scale returns to 1.
    for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    // Six frames make 0.12 s, just past the 0.1 s wait.
    for (int i = 0; i < 6; ++i) engine.Frame(0.02f);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInline) {
    runner->StartRoutine(runner->Parent());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"child-start"}));
    engine.Frame(0.02f);
    // The parent goes on in the same frame in which the child ends, with no extra frame between
    // them.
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
        // One frame takes the routine past its first wait, so it is stopped between two
        // resumptions.
        engine.Frame(0.02f);
        c.stop(r, h);
        // Asked through the handle, because r may have been destroyed by the case.
        const bool alive = engine.Routines().IsRunning(h);
        EXPECT_EQ(alive, !c.stops);
        // Only the case that leaves the routine running reaches this call, where r is still valid;
        // without it the final count would not be zero.
        if (!c.stops) r->StopRoutine(h);
    }
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

// A routine whose own body stops it: the body runs on to its next wait with its locals intact, is then
// released (locals destroyed once), and never resumes.
struct SelfStopper : Component {
    std::vector<std::string> log;
    std::function<void(SelfStopper&)> stop;
    // Filled in when StartRoutine returns. The bodies wait a frame before calling stop, so it is
    // set by the time stop uses it.
    RoutineHandle handle;
    struct Tracked {
        // Points into the component, which must therefore outlive the routine's locals.
        std::vector<std::string>* log;
        ~Tracked() { log->push_back("local destroyed"); }
    };
    Routine Body() {
        Tracked tracked{&log};
        const std::string text(64, 'x');  // heap-backed: a destroyed frame would show under the sanitizers
        co_await NextFrame{};
        stop(*this);
        log.push_back(text == std::string(64, 'x') ? "ran on intact" : "ran on corrupted");
        co_await NextFrame{};
        log.push_back("resumed after stop");
    }
    Routine Child() {
        const std::string text(64, 'y');
        co_await NextFrame{};
        // The stop hits the routine as a whole, so the parent awaiting this child ends as well.
        stop(*this);
        log.push_back(text == std::string(64, 'y') ? "child ran on intact" : "child ran on corrupted");
        co_await NextFrame{};
        log.push_back("child resumed after stop");
    }
    Routine Parent() {
        // Child has no Tracked of its own, so one destruction is expected in the nested case too.
        Tracked tracked{&log};
        co_await Child();
        log.push_back("parent resumed after stop");
    }
};

TEST_F(RoutineTest, ARoutineStoppedFromItsOwnBodyRunsOnToItsNextWaitAndEndsThere) {
    struct Case {
        const char* name;
        std::function<void(SelfStopper&)> stop;
        bool nested;
    };
    const Case cases[] = {
        {"deactivates its object", [](SelfStopper& s) { s.gameObject()->SetActive(false); }, false},
        {"stops its handle", [](SelfStopper& s) { s.StopRoutine(s.handle); }, false},
        {"stops all", [](SelfStopper& s) { s.StopAllRoutines(); }, false},
        {"nested child deactivates", [](SelfStopper& s) { s.gameObject()->SetActive(false); }, true},
        {"deactivates, then starts another",
         [](SelfStopper& s) {
             s.gameObject()->SetActive(false);
             s.gameObject()->SetActive(true);
             // The new Child calls the same stop function a frame later and starts yet another, so
             // this case has a routine running to the end.
             s.StartRoutine(s.Child());  // may take the slot being stopped: it must not
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = GameObject::Create(c.name)->AddComponent<SelfStopper>();
        s->stop = c.stop;
        s->handle = s->StartRoutine(c.nested ? s->Parent() : s->Body());
        // The first frame calls stop, and the later ones would resume the body if the stop had not
        // held.
        for (int i = 0; i < 4; ++i) engine.Frame(0.02f);
        EXPECT_FALSE(engine.Routines().IsRunning(s->handle));
        const auto& log = s->log;
        // None would mean that the routine's locals were never released, two that they were
        // released twice.
        EXPECT_EQ(std::count(log.begin(), log.end(), "local destroyed"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), c.nested ? "child ran on intact" : "ran on intact"), 1);
        for (const char* never : {"resumed after stop", "child resumed after stop",
                                  "parent resumed after stop", "ran on corrupted", "child ran on corrupted"})
            EXPECT_EQ(std::count(log.begin(), log.end(), never), 0) << never;
        // Ends the routine that the restarting case leaves behind, so the count after the loop can
        // be zero.
        s->StopAllRoutines();
    }
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AnInactiveObjectStartsNoRoutine) {
    LogCapture log;
    runner->gameObject()->SetActive(false);
    const RoutineHandle h = runner->StartRoutine(runner->Forever());
    EXPECT_TRUE(h.IsNull());
    // Not even the first "tick" is there: calling Forever() only makes the routine, and the
    // refused start never ran it.
    EXPECT_TRUE(runner->log.empty());
    EXPECT_TRUE(log.Contains("inactive"));
    runner->gameObject()->SetActive(true);
    engine.Frame(0.02f);
    // The refused start is not remembered, so activating the object later does not bring it back.
    EXPECT_TRUE(runner->log.empty());
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StaleHandleDoesNotStopTheSlotsNextRoutine) {
    RoutineHandle first = runner->StartRoutine(runner->Forever());
    runner->StopRoutine(first);
    // The slot freed by the first routine may be used again here, and the old handle must not
    // match its new occupant.
    RoutineHandle second = runner->StartRoutine(runner->Forever());
    runner->StopRoutine(first);  // stale
    EXPECT_TRUE(engine.Routines().IsRunning(second));
}

TEST_F(RoutineTest, ExceptionIsLoggedAndTheRoutineEnds) {
    LogCapture log;
    runner->StartRoutine(runner->Throws());
    // The exception leaves the body during this frame, but it is logged there and does not come
    // out of Frame.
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
            // The routine holds references, not copies, so op and resumed must live until it has
            // finished.
            co_await WaitFor(f);
            out = true;
        }
    };
    auto* w = GameObject::Create()->AddComponent<Waiter>();
    w->StartRoutine(w->Wait(op, resumed));
    engine.Frame(0.02f);
    EXPECT_FALSE(resumed);
    op.done = true;
    // The operation is looked at again in the frame, so setting done alone resumes nothing until
    // Frame runs.
    engine.Frame(0.02f);
    EXPECT_TRUE(resumed);
}

}  // namespace
