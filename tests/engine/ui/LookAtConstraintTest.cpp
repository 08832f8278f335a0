/*
 * Places one object with a look-at constraint in a running engine and checks where the object's
 * forward axis points after the constraint has run. The target is the weighted average position of
 * the sources, which Point creates as bare transforms. Two tests let engine.Frame apply the
 * constraint; the offset and weight test calls Apply itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LookAtConstraint.h"

using namespace qv;

namespace {

void ExpectDir(Vec3 got, Vec3 want, const char* what) {
    // The expected direction may have any length but zero, so callers can pass a plain difference
    // of positions. The actual one is not normalised, so a forward axis of the wrong length fails
    // too.
    want = glm::normalize(want);
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class LookAtConstraintTest : public ::testing::Test {
  protected:
    Engine engine;
    GameObject* sign = GameObject::Create("Sign");
    LookAtConstraint* look = sign->AddComponent<LookAtConstraint>();
    Transform* Point(const char* name, Vec3 p) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetPosition(p);
        return t;
    }
    Vec3 Forward() const { return sign->transform()->Forward(); }
};

TEST_F(LookAtConstraintTest, TurnsTowardTheWeightedAverageOfLiveSources) {
    sign->transform()->SetPosition({1, 0, 1});
    Transform* a = Point("a", {11, 0, 1});
    Transform* b = Point("b", {1, 0, 11});
    Transform* c = Point("c", {-50, 0, -50});
    look->AddSource({a, 1.f});
    engine.Frame(0.02f);
    ExpectDir(Forward(), {1, 0, 0}, "one source");
    look->AddSource({b, 3.f});
    look->AddSource({c, 0.f});  // weight 0: ignored
    engine.Frame(0.02f);
    // The average is (1 * a + 3 * b) / 4 = (3.5, 0, 8.5); less the sign's position (1, 0, 1) that
    // leaves (2.5, 0, 7.5).
    ExpectDir(Forward(), {2.5f, 0, 7.5f}, "weighted");
    Object::Destroy(b->gameObject());
    // Two frames leave room for the destruction to take effect and for the constraint to run once
    // without b.
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    ExpectDir(Forward(), {1, 0, 0}, "destroyed source dropped");
    // Index 0 is a, the first source added. What remains has no weight or no live transform.
    look->RemoveSource(0);
    engine.Frame(0.02f);
    ExpectDir(Forward(), {1, 0, 0}, "no live source: rotation stays");
}

TEST_F(LookAtConstraintTest, InactiveOrDisabledConstraintsLeaveTheRotationAlone) {
    // The source lies straight behind the resting forward axis, so a constraint that ran by
    // mistake would flip the sign visibly.
    look->AddSource({Point("cam", {0, 0, -10}), 1.f});
    look->SetConstraintActive(false);
    engine.Frame(0.02f);
    ExpectDir(Forward(), {0, 0, 1}, "inactive");
    look->SetConstraintActive(true);
    look->SetEnabled(false);
    engine.Frame(0.02f);
    ExpectDir(Forward(), {0, 0, 1}, "disabled");
    look->SetEnabled(true);
    engine.Frame(0.02f);
    ExpectDir(Forward(), {0, 0, -1}, "enabled");
}

TEST_F(LookAtConstraintTest, OffsetAndWeightShapeTheResult) {
    look->AddSource({Point("cam", {10, 0, 0}), 1.f});
    look->SetRotationOffset({0, 180, 0});  // a sign whose readable side faces the camera
    look->Apply();
    ExpectDir(Forward(), {-1, 0, 0}, "offset");
    look->SetRotationOffset({0, 0, 0});
    look->SetWeight(0.5f);  // halfway from the rest rotation (forward +z) to the look (+x)
    look->Apply();
    ExpectDir(Forward(), {1, 0, 1}, "half weight");
}

}  // namespace
