/*
 * Checks that a Ref turns null when its object is destroyed and stays null, whether its slot is
 * used again, it never had an engine object, or the whole engine is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace qv;

namespace {

TEST(ReferenceTest, SlotReuseNeverResurrectsAnOldReference) {
    Engine engine;
    std::vector<Ref<GameObject>> old;
    for (int i = 0; i < 50; ++i) old.emplace_back(GameObject::Create("x"));
    for (auto& r : old) Object::Destroy(r.get());
    std::vector<GameObject*> fresh;
    // Creating as many objects as were just destroyed gives the freed slots the chance to be
    // filled again; an old Ref must not then find a "y" object.
    for (int i = 0; i < 50; ++i) fresh.push_back(GameObject::Create("y"));
    for (auto& r : old) EXPECT_FALSE(r);
    for (GameObject* g : fresh) EXPECT_TRUE(Ref<GameObject>(g));
}

TEST(ReferenceTest, NullAndEquality) {
    Engine engine;
    Ref<GameObject> none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none.Id().IsNull());
    GameObject* g = GameObject::Create();
    EXPECT_EQ(Ref<GameObject>(g), Ref<GameObject>(g));
    EXPECT_FALSE(Ref<GameObject>(g) == none);
}

struct IProvider {
    virtual ~IProvider() = default;
};
struct PlainProvider : IProvider {};

// Interface references to components are covered with the lifecycle; this is the case without one.
TEST(ReferenceTest, AnInterfaceOnSomethingThatIsNoEngineObjectGivesANullReference) {
    PlainProvider plain;
    Ref<IProvider> ref(&plain);  // used to dereference a failed cast
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.Id().IsNull());
}

TEST(ReferenceTest, EngineTeardownDestroysEverything) {
    // Counted before the engine exists, so that whatever it creates for itself must be gone too
    // for the counts to match.
    const size_t before = ObjectTable::LiveCount();
    Ref<GameObject> ref;
    {
        Engine engine;
        ref = GameObject::Create("a");
        GameObject::Create("b")->transform()->SetParent(ref->transform());
        // Surviving scene loads does not mean surviving the engine: the kept object and its child
        // go with it.
        ref->MarkDontDestroyOnLoad();
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(ObjectTable::LiveCount(), before);
}

}  // namespace
