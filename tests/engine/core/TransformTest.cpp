/*
 * Checks how transforms combine through a parent chain, how objects are found by name or path, and
 * how rotations are built and read back. Each test creates root objects through the fixture, links
 * or moves them, and compares world or local values within a tolerance. Positions are worked out
 * through the parents, so moving a parent shows in its children at once.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/VecAssert.h"

using namespace qv;

namespace {

using test::ExpectVecNear;

class TransformTest : public ::testing::Test {
  protected:
    Engine engine;
    Transform* Make(const char* name) { return GameObject::Create(name)->transform(); }
};

TEST_F(TransformTest, WorldFollowsParentTranslationRotationAndScale) {
    Transform* p = Make("p");
    Transform* c = Make("c");
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    p->SetLocalScale(Vec3(2));
    // Passing false keeps the child's local values and lets the parent's pose act on them; passing
    // true would keep its world pose.
    c->SetParent(p, false);
    c->SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by the
    // parent to (12, 0, 0).
    ExpectVecNear(c->Position(), {12, 0, 0});  // forward of a yaw of 90 is +x
    ExpectVecNear(c->Forward(), {1, 0, 0});
    ExpectVecNear(c->LossyScale(), Vec3(2));
    ExpectVecNear(p->InverseTransformPoint(c->Position()), {0, 0, 1});
    p->SetPosition({0, 0, 0});  // children see parent moves without being touched
    ExpectVecNear(c->Position(), {2, 0, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldPoseOrLocalValues) {
    Transform* p = Make("p");
    p->SetPosition({5, 1, 0});
    p->SetEulerAngles({0, 45, 0});
    Transform* a = Make("a");
    a->SetPosition({1, 2, 3});
    a->SetParent(p, true);
    ExpectVecNear(a->Position(), {1, 2, 3});
    Transform* b = Make("b");
    b->SetPosition({1, 2, 3});
    b->SetParent(p, false);
    ExpectVecNear(b->LocalPosition(), {1, 2, 3});
    b->SetParent(nullptr, true);
    EXPECT_EQ(b->Parent(), nullptr);
    // Detaching must also put the object back in its scene's list of roots, not merely clear the
    // parent pointer.
    EXPECT_NE(
        std::find(b->GetScene()->RootObjects().begin(), b->GetScene()->RootObjects().end(), b->gameObject()),
        b->GetScene()->RootObjects().end());
}

TEST_F(TransformTest, FindByNameAndSlashPath) {
    Transform* root = Make("Canvas");
    Transform* buttons = Make("Buttons");
    Transform* start = Make("StartGame");
    buttons->SetParent(root);
    start->SetParent(buttons);
    EXPECT_EQ(root->Find("Buttons"), buttons);
    EXPECT_EQ(root->Find("Buttons/StartGame"), start);
    EXPECT_EQ(root->Find("StartGame"), nullptr);  // not a direct child
    EXPECT_EQ(root->Find("Buttons/Missing"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/Buttons/StartGame"), start->gameObject());
    EXPECT_EQ(GameObject::Find("/Canvas/Buttons/StartGame"), start->gameObject());
    EXPECT_EQ(GameObject::Find("StartGame"), start->gameObject());  // a name alone is found at any depth
    EXPECT_EQ(GameObject::Find(""), nullptr);
    // Only the middle object is switched off, so the lookups below show that an inactive parent
    // hides its descendants too.
    buttons->gameObject()->SetActive(false);
    EXPECT_EQ(GameObject::Find("Canvas/Buttons/StartGame"), nullptr);  // only active objects are found
    EXPECT_EQ(GameObject::Find("StartGame"), nullptr);
    EXPECT_EQ(root->Find("Buttons/StartGame"), start);  // the transform's own search sees inactive children
}

TEST_F(TransformTest, EulerRoundTripAndComposition) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 180, 0}, {45, 270, 0}, {350, 10, 5}};
    for (const Vec3& e : cases) {
        const Quat q = math::FromEuler(e);
        // One rotation can be written with different angles, for example 350 and -10, so the
        // rotations are compared and not the numbers. The rebuilt rotation times the inverse of
        // the original is the identity when they agree, which gives zero angles.
        ExpectVecNear(glm::degrees(glm::eulerAngles(math::FromEuler(math::ToEuler(q)) * glm::inverse(q))),
                      Vec3(0), 1e-2f);
    }
    // yaw is applied last: pitch down 90 then yaw 90 points forward along -y
    ExpectVecNear(math::FromEuler({90, 90, 0}) * math::kForward, {0, -1, 0});
}

TEST_F(TransformTest, LookAtAndDirections) {
    Transform* t = Make("t");
    t->SetPosition({1, 0, 1});
    t->LookAt(Vec3{1, 0, 5});
    ExpectVecNear(t->Forward(), {0, 0, 1});
    t->LookAt(Vec3{-3, 0, 1});
    ExpectVecNear(t->Forward(), {-1, 0, 0});
    ExpectVecNear(t->Up(), {0, 1, 0});
    // Right is up crossed with forward: (0, 1, 0) and (-1, 0, 0) give (0, 0, 1).
    ExpectVecNear(t->Right(), {0, 0, 1});
}

TEST_F(TransformTest, CannotParentUnderOwnDescendant) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    b->SetParent(a);
    // The request is refused and both links stay as they were. Accepting it would form a loop, and
    // a walk up the parents would never reach a root.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
}

}  // namespace
