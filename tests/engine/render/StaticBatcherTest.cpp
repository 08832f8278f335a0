// What stands still is merged: after it has settled, into its cell's batch with its place, colour and
// shadow baked in; whatever moves, changes or goes leaves its batch, and nothing is rebuilt while
// nothing changes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/StaticBatcher.h"

namespace qv::render {
namespace {

// Feeds hand-made draw items to a StaticBatcher and checks what it merges, drops and rebuilds. Add
// stores an item and its receiver height at the same index of two lists, and Run hands both to
// Update once per simulated frame, with a callback that picks the mesh. An item has to stay
// unchanged for several updates before it joins a batch, so the tests run enough frames before
// they read the batches. Batched is asked by position in frame.items, not by key.
struct Fixture {
    MeshData cube = primitives::Cube();
    MeshData plane = primitives::Plane();
    StaticBatcher batcher{StaticBatcher::Settings{.settleFrames = 3, .cellSize = 10.f}};
    RenderFrame frame;
    std::vector<float> receivers;

    Fixture() {
        frame.hasLight = true;
        frame.lightDirection = Vec3(0.f, -1.f, 0.f);
    }
    // The returned reference points into a vector, so it must be used before the next Add, which
    // may reallocate the items.
    DrawItem& Add(uint64_t key, const Vec3& at, float receiver = 0.f) {
        DrawItem item;
        item.key = key;
        item.model = glm::translate(Mat4(1.f), at);
        item.color = Vec4(0.5f, 1.f, 1.f, 1.f);
        frame.items.push_back(item);
        receivers.push_back(receiver);
        return frame.items.back();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            batcher.Update(frame, receivers, [this](const DrawItem& item) -> const MeshData& {
                return item.shape == MeshShape::Plane ? plane : cube;
            });
    }
    size_t LitTriangles() const {
        size_t n = 0;
        for (const auto& b : batcher.Batches()) n += b->lit.indices.size() / 3;
        return n;
    }
};

TEST(StaticBatcher, StillMeshesJoinTheirCellsBatchWithPlaceAndColourBakedIn) {
    Fixture f;
    f.Add(1, Vec3(1, 0.5f, 1));
    f.Add(2, Vec3(3, 0.5f, 1));
    f.Add(3, Vec3(25, 0.5f, 1));  // another cell
    // Two updates fall short of settleFrames = 3; the two after them bring the total to four,
    // which is enough.
    f.Run(2);
    EXPECT_FALSE(f.batcher.Batched(0)) << "not settled yet";
    f.Run(2);
    ASSERT_TRUE(f.batcher.Batched(0));
    EXPECT_TRUE(f.batcher.Batched(2));
    ASSERT_EQ(f.batcher.Batches().size(), 2u);
    const StaticBatcher::Batch& first = *f.batcher.Batches()[0];
    EXPECT_EQ(first.members, 2);
    EXPECT_EQ(first.lit.indices.size(), 2 * f.cube.indices.size());
    EXPECT_EQ(first.lit.vertices[0].position, f.cube.vertices[0].position + Vec3(1, 0.5f, 1));
    EXPECT_EQ(first.lit.vertices[0].color, Vec4(0.5f, 1.f, 1.f, 1.f));
    // The far corner comes from the second cube: its centre (3, 0.5, 1) plus half a unit on each
    // axis.
    EXPECT_EQ(first.max, Vec3(3.5f, 1.f, 1.5f));
    // Light straight down: only the top faces cast, flattened onto the receiver just above y = 0.
    EXPECT_EQ(first.shadow.indices.size(), 2u * 2u * 3u);
    for (const Vertex& v : first.shadow.vertices) EXPECT_NEAR(v.position.y, 0.01f, 1e-5f);
    const int rebuilds = f.batcher.Rebuilds();
    f.Run(10);
    EXPECT_EQ(f.batcher.Rebuilds(), rebuilds) << "nothing changes, nothing is rebuilt";
}

TEST(StaticBatcher, WhatMovesChangesOrGoesLeavesItsBatch) {
    struct Case {
        const char* what;
        void (*change)(Fixture&);
        bool stillDrawn;
    };
    const Case cases[] = {
        {"moved", [](Fixture& f) { f.frame.items[0].model[3].x += 0.1f; }, true},
        {"recoloured", [](Fixture& f) { f.frame.items[0].color.r = 0.2f; }, true},
        {"faded", [](Fixture& f) { f.frame.items[0].color.a = 0.5f; }, true},
        {"another receiver", [](Fixture& f) { f.receivers[0] = 1.f; }, true},
        {"gone",
         [](Fixture& f) {
             // Both lists lose their first entry so the heights stay paired with their items. The
             // second cube then moves to index 0, so this case must skip the Batched(0) check.
             f.frame.items.erase(f.frame.items.begin());
             f.receivers.erase(f.receivers.begin());
         },
         false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Add(1, Vec3(1, 0.5f, 1));
        f.Add(2, Vec3(3, 0.5f, 1));
        f.Run(5);
        // Two cubes of 12 triangles each; starting from 24 shows that both had merged before the
        // change.
        ASSERT_EQ(f.LitTriangles(), 24u) << c.what;
        c.change(f);
        // One update must be enough to leave the batch, while joining it takes several.
        f.Run(1);
        EXPECT_EQ(f.LitTriangles(), 12u) << c.what << ": the batch keeps only the other";
        if (c.stillDrawn) {
            EXPECT_FALSE(f.batcher.Batched(0)) << c.what << ": drawn on its own";
        }
        // The faded cube, at alpha 0.5, is left out of the return check; the others hold their new
        // state for five updates and merge again.
        if (c.stillDrawn && f.frame.items[0].color.a > 0.99f) {
            f.Run(5);
            EXPECT_EQ(f.LitTriangles(), 24u) << c.what << ": and back once it is still again";
        }
    }
}

TEST(StaticBatcher, MirroredPlacesKeepTheirOutsideOutAndNoKeyNeverMerges) {
    Fixture f;
    DrawItem& mirrored = f.Add(1, Vec3(1, 0.5f, 1));
    // Scaling x by -1 after the translation mirrors the cube about its own centre. That reverses
    // the turning direction of its triangles, so the batch has to reorder their corners when it
    // bakes them.
    mirrored.model = glm::scale(mirrored.model, Vec3(-1.f, 1.f, 1.f));
    f.Add(0, Vec3(2, 0.5f, 1));  // no identity
    f.Run(5);
    EXPECT_FALSE(f.batcher.Batched(1));
    const StaticBatcher::Batch& batch = *f.batcher.Batches().at(0);
    ASSERT_EQ(batch.members, 1);
    for (size_t t = 0; t < batch.lit.indices.size(); t += 3) {
        const Vertex& a = batch.lit.vertices[batch.lit.indices[t]];
        const Vertex& b = batch.lit.vertices[batch.lit.indices[t + 1]];
        const Vertex& c = batch.lit.vertices[batch.lit.indices[t + 2]];
        // The cross product gives the side the corner order faces; a positive dot with the stored
        // normal means the two agree.
        const Vec3 wound = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(glm::dot(wound, a.normal), 0.f) << "triangle " << t / 3 << " winds outwards";
    }
}

}  // namespace
}  // namespace qv::render
