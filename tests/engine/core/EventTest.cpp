/*
 * Drives Event with handlers that write to a log or counter, and checks call order, removal by
 * token or by object and method, and changes made to the handlers while a raise is running. The
 * last test needs an Engine, because it destroys a component's object between two raises.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

using namespace qv;

namespace {

// Each entry tells who was called, how and with what: listener 1 given 5 logs 105 from On and -105
// from Other.
struct Listener {
    std::vector<int>* log;
    int id;
    void On(int v) { log->push_back(id * 100 + v); }
    void Other(int v) { log->push_back(-(id * 100 + v)); }
};

TEST(EventTest, HandlersRunInSubscriptionOrderAndUnsubscribeByObjectAndMethod) {
    std::vector<int> log;
    Listener a{&log, 1}, b{&log, 2};
    Event<int> e;
    e.Subscribe<&Listener::On>(&a);
    e.Subscribe<&Listener::On>(&b);
    e.Subscribe<&Listener::Other>(&a);
    e.Raise(5);
    EXPECT_EQ(log, (std::vector<int>{105, 205, -105}));
    log.clear();
    e.Unsubscribe<&Listener::On>(&a);  // only this (object, method) pair
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<int>{201, -101}));
    e.Unsubscribe<&Listener::On>(&a);  // unknown pair: nothing happens
    EXPECT_EQ(e.Count(), 2u);
}

TEST(EventTest, UnsubscribingDuringARaiseSkipsLaterHandlers) {
    std::vector<int> log;
    Event<> e;
    Event<>::Token second = 0;
    e.Subscribe([&] {
        log.push_back(1);
        e.Unsubscribe(second);
    });
    // The first handler captured this variable by reference, so it sees the token although it was
    // subscribed earlier.
    second = e.Subscribe([&] { log.push_back(2); });
    e.Raise();
    e.Raise();
    EXPECT_EQ(log, (std::vector<int>{1, 1}));
}

TEST(EventTest, SubscribingDuringARaiseWaitsForTheNextRaise) {
    std::vector<int> log;
    Event<> e;
    e.Subscribe([&] {
        log.push_back(1);
        // The size test limits this to one new handler: the log holds one entry in the first raise
        // and two by this point in the second.
        if (log.size() == 1) e.Subscribe([&] { log.push_back(2); });
    });
    e.Raise();
    EXPECT_EQ(log, (std::vector<int>{1}));
    e.Raise();
    EXPECT_EQ(log, (std::vector<int>{1, 1, 2}));
}

TEST(EventTest, HandlerUnsubscribingItselfAndRaisingRecursively) {
    int calls = 0;
    Event<> e;
    Event<>::Token self = 0;
    self = e.Subscribe([&] {
        ++calls;
        // The removal has to take effect at once, or the nested raise would call this handler
        // again without end.
        e.Unsubscribe(self);
        e.Raise();  // nested raise sees the handler gone
    });
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.Count(), 0u);
}

struct Counter : Component {
    int hits = 0;
    void Hit() { ++hits; }
};

struct IHittable {
    virtual ~IHittable() = default;
    virtual void Hit() = 0;
};

// A global rather than a member, so that it can be read after the component is destroyed.
int g_interfaceHits = 0;

struct HittableCounter : Component, IHittable {
    void Hit() override { ++g_interfaceHits; }
};

TEST(EventTest, DestroyedComponentHandlersAreSkipped) {
    Engine engine;
    GameObject* g = GameObject::Create();
    auto* c = g->AddComponent<Counter>();
    // IHittable is unrelated to Component by type, so the liveness check must also work for a
    // handler subscribed through such a pointer.
    IHittable* viaInterface = g->AddComponent<HittableCounter>();
    Event<> e;
    e.Subscribe<&Counter::Hit>(c);
    e.Subscribe<&IHittable::Hit>(viaInterface);
    g_interfaceHits = 0;
    e.Raise();
    EXPECT_EQ(c->hits, 1);
    EXPECT_EQ(g_interfaceHits, 1);
    Object::Destroy(g);
    e.Raise();  // would call into destroyed components without the liveness check
    EXPECT_EQ(g_interfaceHits, 1);
    EXPECT_TRUE(e.IsSubscribed<&IHittable::Hit>(viaInterface));  // skipped, not forgotten
}

}  // namespace
