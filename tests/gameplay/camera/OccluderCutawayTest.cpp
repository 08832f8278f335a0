// The camera's cutaway: a tree on the line from the camera to the player has its renderers left out
// while it stands there, and gets them back once the player moves on; what stands beside the line, behind
// the player or below the line stays.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "gameplay/camera/CameraOccluder.h"
#include "gameplay/camera/OccluderCutaway.h"

namespace qv {
namespace {

// Sets up a fixed camera at (0, 21, -17) looking after a player who starts at the origin. Each
// test adds trees and runs frames; the cutaway then switches the renderers of blocking trees off
// or on. The camera does not follow the player, so moving the player alone changes the line
// between them.
class OccluderCutawayTest : public ::testing::Test {
  protected:
    OccluderCutawayTest() {
        player = GameObject::Create("Player")->transform();
        GameObject* eye = GameObject::CreateInactive("Camera");
        eye->transform()->SetPosition(Vec3(0.f, 21.f, -17.f));
        cutaway = eye->AddComponent<OccluderCutaway>();
        cutaway->SetTarget(player);
        eye->SetActive(true);
    }
    // Puts the renderer on a child of the occluder, so the cutaway has to reach below the
    // occluder's own object to hide it.
    CameraOccluder* Tree(Vec3 at, float height = 4.5f) {
        GameObject* tree = GameObject::CreateInactive("Tree");
        tree->transform()->SetPosition(at);
        auto* occluder = tree->AddComponent<CameraOccluder>();
        occluder->SetShape(1.4f, height);
        GameObject* crown = GameObject::Create("Crown");
        crown->transform()->SetParent(tree->transform(), false);
        crowns.push_back(crown->AddComponent<MeshRenderer>());
        tree->SetActive(true);
        return occluder;
    }

    // Declared first, so it exists before the constructor creates objects and is destroyed after
    // the other members.
    Engine engine;
    Transform* player = nullptr;
    OccluderCutaway* cutaway = nullptr;
    // In order of creation, so back() belongs to the newest tree. Earlier entries may point to
    // destroyed renderers and must not be used.
    std::vector<MeshRenderer*> crowns;
};

TEST_F(OccluderCutawayTest, WhatStandsOnTheLineIsCutAwayUntilItNoLongerDoes) {
    const struct {
        const char* name;
        Vec3 at;
        float height;
        bool blocks;
    } cases[] = {
        {"just in front of the player", {0.f, 0.f, -2.f}, 4.5f, true},
        {"a step to the side", {1.2f, 0.f, -2.f}, 4.5f, true},
        {"well to the side", {3.f, 0.f, -3.f}, 4.5f, false},
        {"behind the player", {0.f, 0.f, 3.f}, 4.5f, false},
        {"low, half way to the camera", {0.f, 0.f, -8.f}, 4.5f, false},
        {"tall, half way to the camera", {0.f, 0.f, -8.f}, 14.f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CameraOccluder* tree = Tree(c.at, c.height);
        // The line ends one unit above the player's origin. At z = -2 it is about 3.4 high, so a
        // tree of 4.5 blocks it; at z = -8 it is about 10.4 high, which a tree of 4.5 stays under
        // and one of 14 reaches.
        EXPECT_EQ(OccluderCutaway::Blocks(*tree, Vec3(0.f, 21.f, -17.f), Vec3(0.f, 1.f, 0.f)), c.blocks);
        engine.Frame(1.f / 60.f);
        EXPECT_EQ(cutaway->IsCut(tree), c.blocks);
        EXPECT_EQ(crowns.back()->Enabled(), !c.blocks);
        Object::Destroy(tree->gameObject());
        // Lets the destroyed tree go before the next case adds its own.
        engine.Frame(1.f / 60.f);
    }

    CameraOccluder* tree = Tree(Vec3(0.f, 0.f, -2.f));
    engine.Frame(1.f / 60.f);
    ASSERT_FALSE(crowns.back()->Enabled());
    // The line now passes z = -2 at about x = 5.3, well clear of the tree at x = 0.
    player->SetPosition(Vec3(6.f, 0.f, 0.f));  // the player walks on; the camera stays for this test
    engine.Frame(1.f / 60.f);
    EXPECT_FALSE(cutaway->IsCut(tree));
    EXPECT_TRUE(crowns.back()->Enabled()) << "back in view";

    player->SetPosition(Vec3(0.f, 0.f, 0.f));
    engine.Frame(1.f / 60.f);
    ASSERT_FALSE(crowns.back()->Enabled());
    // No frame runs between this and the check, so switching the camera off must itself give the
    // renderers back.
    cutaway->gameObject()->SetActive(false);
    EXPECT_TRUE(crowns.back()->Enabled()) << "nothing stays cut once the camera goes";
}

}  // namespace
}  // namespace qv
