/*
 * Checks the sphere overlap, stopping scan and raycast queries against colliders placed at known
 * distances. The parameterised cases build one collider each, just inside or just outside a sphere
 * of radius 3, so that a test against bounds alone would be caught. The other tests cover trigger
 * and layer filters, removed colliders, colliders that have moved, and the order and early stop of
 * FindInSphere. Query is the shared path for overlaps and also checks that the returned count
 * matches the list.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace qv;

namespace {

class QueryTest : public test::PhysicsTest {
  protected:
    // Starts with a list of two null entries, so a query that appends instead of replacing its
    // output fails the size checks in the tests.
    std::vector<Collider*> Query(const Vec3& center, float radius, uint32_t mask = kAllLayers,
                                 QueryTriggers triggers = QueryTriggers::Collide) {
        std::vector<Collider*> out{nullptr, nullptr};  // stale entries must go
        const int n = Physics::OverlapSphere(center, radius, out, mask, triggers);
        EXPECT_EQ(n, static_cast<int>(out.size()));
        return out;
    }
    static bool Has(const std::vector<Collider*>& v, const Collider* c) {
        return std::find(v.begin(), v.end(), c) != v.end();
    }
};

struct ShapeCase {
    const char* name;
    // Receives an object that already exists, so a case can change its transform, such as the
    // scale, before or after the collider is added.
    std::function<Collider*(GameObject*)> make;  // builds the collider on a fresh object
    bool inside;                                 // touching the sphere of radius 3 at the origin
};

class OverlapShapeTest : public QueryTest, public ::testing::WithParamInterface<ShapeCase> {};

// Exact shapes: a near miss is a miss, however close, and touching is inside.
TEST_P(OverlapShapeTest, ReportsExactlyTheCollidersTouchingTheSphere) {
    GameObject* go = GameObject::Create(GetParam().name);
    Collider* c = GetParam().make(go);
    const std::vector<Collider*> found = Query({0, 0, 0}, 3.f);
    EXPECT_EQ(Has(found, c), GetParam().inside);
    // The size check also catches colliders reported twice and null entries left over from Query.
    EXPECT_EQ(found.size(), GetParam().inside ? 1u : 0u);
}

Collider* SphereAt(GameObject* go, Vec3 p, float r) {
    go->transform()->SetPosition(p);
    auto* s = go->AddComponent<SphereCollider>();
    s->SetRadius(r);
    return s;
}
// Yaw is in degrees about the y axis; size is the full edge length, so a size of 2 reaches 1 from
// the centre.
Collider* BoxAt(GameObject* go, Vec3 p, Vec3 size, float yaw = 0) {
    go->transform()->SetPosition(p);
    go->transform()->SetEulerAngles({0, yaw, 0});
    auto* b = go->AddComponent<BoxCollider>();
    b->SetSize(size);
    return b;
}
// Axis 0 lays the capsule along x and 1 along y. The height of 4 includes the round caps, so the
// tips lie 2 from the centre and the sides 0.5 from the axis.
Collider* CapsuleAt(GameObject* go, Vec3 p, int axis) {
    go->transform()->SetPosition(p);
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetRadius(0.5f);
    c->SetHeight(4.f);
    c->SetDirection(axis);
    return c;
}
// Half the diagonal of a 2 by 2 square: how far a box of size 2 reaches along x once it is turned
// by 45 degrees.
const float kRoot2 = std::sqrt(2.f);

INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlapShapeTest,
    ::testing::Values(ShapeCase{"SphereInside",
                                [](GameObject* g) {
                                    return SphereAt(g, {1, 0, 0}, 0.5f);
                                },
                                true},
                      ShapeCase{"SphereNearMiss",
                                [](GameObject* g) {
                                    // The nearest point is at 3.55 - 0.5 = 3.05, outside the
                                    // radius of 3; the next case brings it to 2.95.
                                    return SphereAt(g, {3.55f, 0, 0}, 0.5f);
                                },
                                false},
                      ShapeCase{"SphereOverlapping",
                                [](GameObject* g) {
                                    return SphereAt(g, {3.45f, 0, 0}, 0.5f);
                                },
                                true},
                      ShapeCase{"BoxFaceTouching",
                                [](GameObject* g) {
                                    // The face lies at 4 - 1 = 3, exactly on the sphere, which
                                    // counts as touching.
                                    return BoxAt(g, {4, 0, 0}, Vec3(2));
                                },
                                true},
                      ShapeCase{"BoxFaceNearMiss",
                                [](GameObject* g) {
                                    return BoxAt(g, {4.05f, 0, 0}, Vec3(2));
                                },
                                false},
                      ShapeCase{"TurnedBoxCornerIn",
                                [](GameObject* g) {
                                    // The corner points at the origin and lies at 2.95. Without
                                    // the turn the face would be at about 3.36 and miss.
                                    return BoxAt(g, {3 + kRoot2 - 0.05f, 0, 0}, Vec3(2), 45);
                                },
                                true},
                      ShapeCase{"TurnedBoxCornerNearMiss",
                                [](GameObject* g) {
                                    return BoxAt(g, {3 + kRoot2 + 0.05f, 0, 0}, Vec3(2), 45);
                                },
                                false},
                      ShapeCase{"BoxEdgeIn",
                                [](GameObject* g) {
                                    // The nearest edge passes through (1.2, 1.2), about 1.70 from
                                    // the origin.
                                    return BoxAt(g, {2.2f, 2.2f, 0}, Vec3(2));
                                },
                                true},
                      ShapeCase{"BoxEdgeMissInsideItsBounds",
                                [](GameObject* g) {
                                    // The nearest edge passes through (2.2, 2.2), about 3.11 from
                                    // the origin. Each coordinate alone is below 3, so a
                                    // comparison of bounding boxes would wrongly report a hit.
                                    return BoxAt(g, {3.2f, 3.2f, 0}, Vec3(2));
                                },
                                false},
                      ShapeCase{"CapsuleAlongXIn",
                                [](GameObject* g) {
                                    // The side of the capsule is at 3.45 - 0.5 = 2.95. The next
                                    // case moves it to 3.05.
                                    return CapsuleAt(g, {0, 0, 3.45f}, 0);
                                },
                                true},
                      ShapeCase{"CapsuleAlongXNearMiss",
                                [](GameObject* g) {
                                    return CapsuleAt(g, {0, 0, 3.55f}, 0);
                                },
                                false},
                      ShapeCase{"CapsuleCapNearMiss",
                                [](GameObject* g) {
                                    // The lower tip is at 5.05 - 2 = 3.05; the next case lowers it
                                    // to 2.95.
                                    return CapsuleAt(g, {0, 5.05f, 0}, 1);
                                },
                                false},
                      ShapeCase{"CapsuleCapIn",
                                [](GameObject* g) {
                                    return CapsuleAt(g, {0, 4.95f, 0}, 1);
                                },
                                true},
                      ShapeCase{"ScaledSphereIn",
                                [](GameObject* g) {
                                    // The scale doubles the radius to 1, so the surface is at 2.9.
                                    // With the unscaled radius it would be at 3.4 and miss.
                                    g->transform()->SetLocalScale(Vec3(2));
                                    return SphereAt(g, {3.9f, 0, 0}, 0.5f);
                                },
                                true},
                      ShapeCase{"OffsetCentreOut",
                                [](GameObject* g) {
                                    Collider* c = SphereAt(g, {2, 0, 0}, 0.5f);
                                    // The shape's centre moves to (2, 0, 5), about 5.39 away,
                                    // while the transform stays within the sphere. A query that
                                    // used the transform's position would report it.
                                    c->SetCenter({0, 0, 5});
                                    return c;
                                },
                                false}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(QueryTest, TriggersAreIncludedUnlessIgnoredAndLayersFilter) {
    GameObject* zone = Zone("Zone", {1, 0, 0});
    Collider* trigger = zone->GetComponent<Collider>();
    GameObject* wall = GameObject::Create("Wall");
    auto* solid = wall->AddComponent<BoxCollider>();
    solid->SetLayer(4);
    EXPECT_EQ(Query({0, 0, 0}, 2).size(), 2u);
    EXPECT_EQ(Query({0, 0, 0}, 2, kAllLayers, QueryTriggers::Ignore), std::vector<Collider*>{solid});
    // Bit n of the mask selects layer n, so bit 4 finds the wall and bit 0 the zone, which stayed
    // on layer 0.
    EXPECT_EQ(Query({0, 0, 0}, 2, 1u << 4), std::vector<Collider*>{solid});
    EXPECT_EQ(Query({0, 0, 0}, 2, 1u << 0), std::vector<Collider*>{trigger});
}

TEST_F(QueryTest, InactiveDisabledAndDestroyedCollidersAreNotFound) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<SphereCollider>();
    GameObject* b = GameObject::Create("b");
    auto* bc = b->AddComponent<SphereCollider>();
    GameObject* c = GameObject::Create("c");
    c->AddComponent<SphereCollider>();
    EXPECT_EQ(Query({0, 0, 0}, 1).size(), 3u);
    // Three ways of leaving the world, with no step in between: the query right after them must
    // already miss all three.
    a->SetActive(false);
    bc->SetEnabled(false);
    Object::Destroy(c);
    EXPECT_TRUE(Query({0, 0, 0}, 1).empty());
}

TEST_F(QueryTest, SeesCollidersMovedByCodeAndBodiesMovedBySimulation) {
    GameObject* post = GameObject::Create("Post");
    auto* s = post->AddComponent<SphereCollider>();
    EXPECT_TRUE(Has(Query({0, 0, 0}, 1), s));
    post->transform()->SetPosition({10, 0, 0});
    Steps(1);  // a new frame: the first query syncs moved transforms
    EXPECT_TRUE(Query({0, 0, 0}, 1).empty());
    EXPECT_TRUE(Has(Query({10, 0, 0}, 1), s));
    post->transform()->SetPosition({20, 0, 0});
    // The queries above have already used up this frame's automatic sync, so the second move needs
    // an explicit one to be seen.
    PhysicsWorld::Get().SyncTransforms();  // within the same frame, on request
    EXPECT_TRUE(Has(Query({20, 0, 0}, 1), s));

    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 10, 0});
    auto* bs = ball->AddComponent<SphereCollider>();
    ball->AddComponent<RigidBody>()->SetVelocity({0, -50, 0});
    // Ten steps at speed 50 cover 10 units and gravity adds about 0.22, so the ball ends just
    // below y = 0. The query must follow it there and no longer find it at its start.
    Steps(10);
    EXPECT_LT(ball->transform()->Position().y, 0.f);
    EXPECT_TRUE(Has(Query(ball->transform()->Position(), 0.6f), bs));
    EXPECT_FALSE(Has(Query({0, 10, 0}, 2), bs));
}

// The stopping scan sees what OverlapSphere lists, in the same order, over many blocks of colliders, with
// exact shapes and the same filters; it stops at the collider the visitor chose.
TEST_F(QueryTest, FindInSphereVisitsInTheListsOrderAndStopsWhereTold) {
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("c");
        // Runs from 0 to 9.8 and repeats after 50 objects, which spreads the colliders from well
        // inside the query sphere to outside it.
        const float along = static_cast<float>(i % 50) * 0.2f;
        if (i % 7 == 3) {
            BoxAt(go, {3.2f, 3.2f, along}, Vec3(2));  // its bounds reach the sphere, the box does not
        } else if (i % 5 == 0) {
            go->transform()->SetPosition({0, 0, along - 5.f});
            go->AddComponent<SphereCollider>()->SetIsTrigger(true);
        } else {
            // Solid spheres are spread over layers 0 to 2, so the mask 1u << 1 in the last case
            // keeps those with i % 3 == 1.
            SphereAt(go, {static_cast<float>(i % 9), 0, along - 5.f}, 0.5f)->SetLayer(i % 3);
        }
    }
    struct Case {
        uint32_t mask;
        QueryTriggers triggers;
    };
    for (const Case& c : {Case{kAllLayers, QueryTriggers::Collide}, Case{kAllLayers, QueryTriggers::Ignore},
                          Case{1u << 1, QueryTriggers::Collide}}) {
        const std::vector<Collider*> listed = Query({0, 0, 0}, 6.f, c.mask, c.triggers);
        // Makes sure the comparison covers a real number of colliders and that size() - 3 below
        // cannot wrap around.
        ASSERT_GT(listed.size(), 20u);
        std::vector<Collider*> seen;
        const auto all = [&](Collider* x) {
            seen.push_back(x);
            // Returning false asks for the next collider, so this visitor sees the full list and
            // the scan ends with nullptr.
            return false;
        };
        EXPECT_EQ(Physics::FindInSphere({0, 0, 0}, 6.f, all, c.mask, c.triggers), nullptr);
        EXPECT_EQ(seen, listed);
        seen.clear();
        const size_t stopAt = listed.size() - 3;
        const auto upTo = [&](Collider* x) {
            seen.push_back(x);
            // True on the collider at index stopAt. With 24 listed, stopAt is 21 and the scan ends
            // at the 22nd visit, returning that collider.
            return seen.size() == stopAt + 1;
        };
        EXPECT_EQ(Physics::FindInSphere({0, 0, 0}, 6.f, upTo, c.mask, c.triggers), listed[stopAt]);
        EXPECT_EQ(seen.size(), stopAt + 1);
    }
}

TEST_F(QueryTest, RaycastFindsTheNearestSolidCollider) {
    // Added before the nearer box, so returning the first collider created would fail.
    BoxAt(GameObject::Create("Far"), {10, 0, 0}, Vec3(2));
    Collider* near = BoxAt(GameObject::Create("Near"), {5, 0, 0}, Vec3(2));
    Zone("Zone", {2, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, near);
    // The near box's face is at 5 - 1 = 4. The zone stands in front of it but is a trigger, which
    // a raycast skips by default.
    EXPECT_NEAR(hit.distance, 4.f, 0.05f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
    // The ray ends at 3.5, short of the face at 4.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 3.5f));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.f, kAllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "Zone");
}

}  // namespace
