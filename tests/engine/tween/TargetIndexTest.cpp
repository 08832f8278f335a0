// Per-target operations find a target's tweens through an index kept alongside the pool: these cases
// are where that index could drift from the tweens it describes.
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/TweenTargetTable.h"

using namespace qv;
using namespace qv::test;

namespace {

using TargetIndexTest = TweenTest;

// The object among `candidates` that took over the table place of `gone`, or null.
Object* HeirOf(ObjectId gone, std::initializer_list<Object*> candidates) {
    for (Object* o : candidates)
        if (o->Id().index == gone.index) return o;
    return nullptr;
}

TEST_F(TargetIndexTest, ADestroyedTargetsTweensNeverReachTheObjectThatTakesItsPlace) {
    GameObject* doomed = GameObject::Create("doomed");
    const ObjectId doomedId = doomed->Id();
    bool doomedCalledBack = false;
    TweenHandle top =
        Tween::To(0.f, 1.f, 1.f, nullptr).SetTarget(doomed).OnComplete([&] { doomedCalledBack = true; });
    TweenHandle nested =
        Tween::To(0.f, 1.f, 0.5f, nullptr).SetTarget(doomed).OnComplete([&] { doomedCalledBack = true; });
    bool sequenceDone = false;
    Sequence seq = Tween::CreateSequence();
    seq.AppendInterval(1.f).Append(nested);
    seq.OnComplete([&] { sequenceDone = true; });
    Run(1);
    Object::Destroy(doomed);  // at once, between frames: its tweens have not noticed yet

    GameObject* heir = GameObject::Create("heir");
    Object* same = HeirOf(doomedId, {heir, heir->transform()});
    ASSERT_NE(same, nullptr);
    ASSERT_NE(same->Id(), doomedId);
    TweenHandle heirs = Tween::To(0.f, 1.f, 1.f, nullptr).SetTarget(same);
    EXPECT_EQ(Tween::PauseAll(same), 1);
    EXPECT_EQ(Manager().PauseAll(doomedId), 1);  // the old id still names its own tweens
    EXPECT_EQ(Manager().PlayAll(doomedId), 1);

    Run(1);  // the top-level tween finds its target gone and dies quietly
    EXPECT_FALSE(top.IsActive());
    EXPECT_TRUE(heirs.IsActive());
    EXPECT_FALSE(heirs.IsPlaying());
    EXPECT_EQ(Manager().PauseAll(doomedId), 0);
    EXPECT_EQ(Tween::KillAll(same), 1);
    EXPECT_TRUE(nested.IsActive());  // not reached by the sequence yet
    EXPECT_EQ(Manager().KillAll(doomedId, false), 1);
    EXPECT_FALSE(nested.IsActive());
    Run(20);
    EXPECT_TRUE(sequenceDone);
    EXPECT_FALSE(doomedCalledBack);
    EXPECT_EQ(Manager().KillAll(doomedId, false), 0);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TargetIndexTest, AReusedSlotAnswersOnlyToItsNewTarget) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    TweenHandle first = Tween::To(0.f, 1.f, 0.1f, nullptr).SetTarget(a);
    TweenHandle child = Tween::To(0.f, 1.f, 0.1f, nullptr).SetTarget(a);
    Sequence seq = Tween::CreateSequence();
    seq.Append(child).Append(Tween::To(0.f, 1.f, 0.1f, nullptr).SetTarget(a));
    Run(3);
    ASSERT_FALSE(first.IsActive());
    ASSERT_FALSE(seq.IsActive());

    std::vector<TweenHandle> onB;
    bool reusedTop = false, reusedNested = false;
    for (int i = 0; i < 4; ++i) {
        onB.push_back(Tween::To(0.f, 1.f, 1.f, nullptr).SetTarget(b));
        reusedTop |= onB.back().Index() == first.Index();
        reusedNested |= onB.back().Index() == child.Index();
    }
    ASSERT_TRUE(reusedTop);
    ASSERT_TRUE(reusedNested);
    EXPECT_EQ(Tween::PauseAll(a), 0);
    EXPECT_EQ(Tween::CompleteAll(a), 0);
    EXPECT_EQ(Tween::KillAll(a), 0);
    for (const TweenHandle& h : onB) EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(Tween::PauseAll(b), 4);

    // Changing a tween's target moves it: the old target no longer reaches it, the new one does.
    TweenHandle moved = Tween::To(0.f, 1.f, 1.f, nullptr).SetTarget(a).SetTarget(b);
    TweenHandle dropped = Tween::To(0.f, 1.f, 1.f, nullptr).SetTarget(a).SetTarget(nullptr);
    TweenHandle kept = Tween::To(0.f, 1.f, 1.f, nullptr).SetTarget(a).SetTarget(a);
    Sequence holder = Tween::CreateSequence();
    TweenHandle nestedMoved = Tween::To(0.f, 1.f, 1.f, nullptr).SetTarget(a);
    holder.Append(nestedMoved);
    nestedMoved.SetTarget(b);
    EXPECT_EQ(Tween::PauseAll(a), 1);
    EXPECT_EQ(Tween::KillAll(a), 1);
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(Tween::KillAll(b), 6);  // four, the moved one and the nested one
    EXPECT_FALSE(moved.IsActive());
    EXPECT_FALSE(nestedMoved.IsActive());
    EXPECT_TRUE(holder.IsActive());
    EXPECT_TRUE(dropped.IsActive());
}

TEST_F(TargetIndexTest, KillAllReachesTheOutermostMatchInsideNestedSequences) {
    GameObject* t = GameObject::Create("t");
    Sequence root = Tween::CreateSequence();
    Sequence inner = Tween::CreateSequence();
    TweenHandle deep = Tween::To(0.f, 1.f, 1.f, nullptr).SetTarget(t);
    TweenHandle beside = Tween::To(0.f, 1.f, 1.f, nullptr).SetTarget(t);
    TweenHandle other = Tween::To(0.f, 1.f, 1.f, nullptr);
    inner.Append(deep);
    root.Append(inner).Append(beside).Append(other);
    inner.SetTarget(t);                   // after what it holds: the outer match is met second
    EXPECT_EQ(Tween::CompleteAll(t), 0);  // nested tweens follow their sequence
    EXPECT_EQ(Tween::PauseAll(t), 0);
    EXPECT_EQ(Tween::KillAll(t), 2);  // the inner sequence (with what it holds) and the one beside it
    EXPECT_FALSE(inner.IsActive());
    EXPECT_FALSE(deep.IsActive());
    EXPECT_FALSE(beside.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(root.IsActive());
    root.SetTarget(t);
    EXPECT_EQ(Tween::KillAll(t), 1);
    EXPECT_FALSE(other.IsActive());
}

// Callbacks run during a per-target walk may kill, create, retarget and nest tweens. The walk reaches
// the target's top-level tweens in the order they were created (nested ones at their sequence's place),
// as they are when it gets to them, and none created after it began.
TEST_F(TargetIndexTest, CallbacksDuringAPerTargetWalk) {
    struct Cast {
        GameObject* t;
        GameObject* o;
        std::map<std::string, TweenHandle> h;
        std::map<std::string, Sequence> s;
    };
    struct Case {
        const char* name;
        std::function<void(Cast&)> build;
        std::function<int(Cast&)> walk;
        int reached;
        std::vector<std::string> calls;
        std::vector<std::string> alive;
    };
    // Tweens of the given names on target, created in that order, each logging its name on completion.
    auto add = [this](Cast& c, std::initializer_list<const char*> names, GameObject* target) {
        for (std::string name : names)
            c.h[name] =
                Tween::To(0.f, 1.f, 1.f, nullptr).SetTarget(target).OnComplete([this, name] { Log(name); });
    };
    auto then = [this](Cast& c, const std::string& name, std::function<void()> action) {
        c.h[name].OnComplete([this, name, action] {
            Log(name);
            action();
        });
    };
    auto killAll = [](Cast& c) { return Tween::KillAll(c.t, true); };
    auto completeAll = [](Cast& c) { return Tween::CompleteAll(c.t, true); };
    const Case cases[] = {
        {"a completion kills a later tween of the target",
         [&](Cast& c) {
             add(c, {"a", "b", "c"}, c.t);
             then(c, "a", [&c] { c.h["b"].Kill(); });
         },
         killAll,
         2,
         {"a", "c"},
         {}},
        {"a completion kills a later tween while completing them",
         [&](Cast& c) {
             add(c, {"a", "b", "c"}, c.t);
             then(c, "a", [&c] { c.h["b"].Kill(); });
         },
         completeAll,
         2,
         {"a", "c"},
         {}},
        {"a completion kills itself",
         [&](Cast& c) {
             add(c, {"a", "b"}, c.t);
             then(c, "a", [&c] { c.h["a"].Kill(); });
         },
         killAll,
         2,
         {"a", "b"},
         {}},
        {"a completion walks the same target again",
         [&](Cast& c) {
             add(c, {"a", "b", "c"}, c.t);
             then(c, "a", [this, &c] { Log("inner " + std::to_string(Tween::KillAll(c.t))); });
         },
         killAll,
         1,
         {"a", "inner 3"},
         {}},
        {"a completion starts a tween on the target",
         [&](Cast& c) {
             add(c, {"a", "b"}, c.t);
             then(c, "a", [&add, &c] { add(c, {"new"}, c.t); });
         },
         killAll,
         2,
         {"a", "b"},
         {"new"}},
        {"a completion starts a tween on the target while completing them",
         [&](Cast& c) {
             add(c, {"a", "b"}, c.t);
             then(c, "a", [&add, &c] { add(c, {"new"}, c.t); });
         },
         completeAll,
         2,
         {"a", "b"},
         {"new"}},
        {"a completion hands the target over",
         [&](Cast& c) {
             add(c, {"earlier"}, c.o);
             add(c, {"a"}, c.t);
             add(c, {"later"}, c.o);
             add(c, {"b"}, c.t);
             then(c, "a", [&c] {
                 c.h["earlier"].SetTarget(c.t);
                 c.h["later"].SetTarget(c.t);
                 c.h["b"].SetTarget(c.o);
             });
         },
         killAll,
         2,
         {"a", "later"},
         {"b", "earlier"}},
        {"a completion hands its own target over",
         [&](Cast& c) {
             add(c, {"a", "b"}, c.t);
             add(c, {"x"}, c.o);
             then(c, "a", [&c] { c.h["a"].SetTarget(c.o); });
         },
         killAll,
         2,
         {"a", "b"},
         {"x"}},
        {"a completion moves later tweens into sequences",
         [&](Cast& c) {
             c.s["before"] = Tween::CreateSequence();
             c.s["before"].AppendInterval(1.f);
             add(c, {"a", "b"}, c.t);
             c.s["after"] = Tween::CreateSequence();
             c.s["after"].AppendInterval(1.f);
             add(c, {"c"}, c.t);
             then(c, "a", [&c] {
                 c.s["before"].Append(c.h["b"]);  // its sequence was passed already
                 c.s["after"].Append(c.h["c"]);   // reached with its sequence, quietly
             });
         },
         killAll,
         2,
         {"a"},
         {"b"}},
        {"a completion kills the sequence holding a later match",
         [&](Cast& c) {
             add(c, {"a"}, c.t);
             add(c, {"b"}, c.o);
             c.s["seq"] = Tween::CreateSequence();
             c.s["seq"].Append(c.h["b"].SetTarget(c.t));
             add(c, {"c"}, c.t);
             then(c, "a", [&c] { c.s["seq"].Kill(); });
         },
         killAll,
         2,
         {"a", "c"},
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        calls.clear();
        Cast c{GameObject::Create("t"), GameObject::Create("o"), {}, {}};
        k.build(c);
        EXPECT_EQ(k.walk(c), k.reached);
        EXPECT_EQ(calls, k.calls);
        std::vector<std::string> alive;
        for (const auto& [name, h] : c.h)
            if (h.IsActive()) alive.push_back(name);
        std::sort(alive.begin(), alive.end());
        std::vector<std::string> expected = k.alive;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(alive, expected);
        for (auto& [name, h] : c.h) h.Kill();
        for (auto& [name, s] : c.s) s.Kill();
    }
}

// Many targets (some destroyed, their places taken by new objects), tweens that end, die, change target
// and get killed per target: every per-target count matches a plain scan of the handles.
TEST_F(TargetIndexTest, CountsStayRightThroughChurnOverManyTargets) {
    std::mt19937 random(5);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    std::vector<GameObject*> objects;
    std::vector<ObjectId> ids;  // of live and destroyed objects
    for (int i = 0; i < 300; ++i) {
        objects.push_back(GameObject::Create("o"));
        ids.push_back(objects.back()->Id());
    }
    struct Tracked {
        TweenHandle h;
        ObjectId target;
    };
    std::vector<Tracked> tweens;
    auto expected = [&](ObjectId id) {
        int n = 0;
        for (const Tracked& t : tweens) n += t.h.IsActive() && t.target == id;
        return n;
    };
    auto anyId = [&] { return random() % 8 == 0 ? ObjectId{} : ids[pick(ids.size())]; };
    for (int step = 0; step < 6000; ++step) {
        const unsigned op = random() % 100;
        if (op < 45) {
            const ObjectId id = anyId();
            const float duration = 0.05f + 0.2f * static_cast<float>(pick(16));
            tweens.push_back({Tween::To(0.f, 1.f, duration, nullptr).SetTargetId(id), id});
        } else if (op < 55 && !tweens.empty()) {
            Tracked& t = tweens[pick(tweens.size())];
            t.target = t.h.IsActive() ? anyId() : t.target;
            t.h.SetTargetId(t.target);
        } else if (op < 62 && !tweens.empty()) {
            tweens[pick(tweens.size())].h.Kill();
        } else if (op < 72) {
            const ObjectId id = ids[pick(ids.size())];
            SCOPED_TRACE(step);
            const int n = expected(id);
            EXPECT_EQ(Manager().PauseAll(id), n);
            EXPECT_EQ(Manager().PlayAll(id), n);
            if (random() % 2) {
                EXPECT_EQ(Manager().KillAll(id, false), n);
            }
        } else if (op < 75) {
            const size_t i = pick(objects.size());
            Object::Destroy(objects[i]);
            objects[i] = GameObject::Create("o");  // takes a freed place in the object table
            ids.push_back(objects[i]->Id());
        } else if (op < 85) {
            Run(1);
            std::erase_if(tweens, [](const Tracked& t) { return !t.h.IsActive(); });
        }
    }
    for (ObjectId id : ids) {
        SCOPED_TRACE(id.index);
        const int n = expected(id);  // before the kill, which the compiler may evaluate first
        EXPECT_EQ(Manager().KillAll(id, false), n);
    }
    EXPECT_EQ(Manager().ActiveCount(), static_cast<size_t>(expected(ObjectId{})));
}

// The table under the lists, against a plain map: adds and erases in random order through several
// growths, with ids that share an index (a destroyed object and the one that took its place).
TEST(TweenTargetTableTest, FindsEveryTargetThroughAddsAndErases) {
    std::mt19937 random(9);
    TweenTargetTable table;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> model;
    for (int step = 0; step < 20000; ++step) {
        const ObjectId id{static_cast<uint32_t>(random() % 700), 1 + static_cast<uint32_t>(random() % 3)};
        const auto key = std::make_pair(id.index, id.generation);
        if (random() % 3 != 0) {
            table.Add(id).head = static_cast<uint32_t>(step);
            model[key] = static_cast<uint32_t>(step);
        } else {
            table.Erase(id);
            model.erase(key);
        }
        if (step % 1000 == 999) {
            ASSERT_EQ(table.Size(), model.size());
            for (uint32_t index = 0; index < 700; ++index)
                for (uint32_t generation = 1; generation <= 3; ++generation) {
                    const TweenTargetTable::List* list = table.Find({index, generation});
                    const auto it = model.find({index, generation});
                    ASSERT_EQ(list != nullptr, it != model.end()) << index << "/" << generation;
                    if (list) {
                        EXPECT_EQ(list->head, it->second);
                    }
                }
        }
    }
}

}  // namespace
