// The town's wheat field and the player's inventory as the content files configure them.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "gameplay/interactables/InventoryFeedingZone.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/processors/spawners/PickableSpawner.h"
#include "gameplay/processors/spawners/SpawnerDefinition.h"

namespace qv::test {
namespace {

// The content root is static state shared between tests, so the destructor sets it again after
// each one. The engine is a member and therefore already exists when the constructor body sets the
// root.
class SpawnerContentTest : public ::testing::Test {
  protected:
    SpawnerContentTest() { Content::SetRoot(QV_REPOSITORY_CONTENT); }
    ~SpawnerContentTest() override { Content::SetRoot(""); }
    Engine engine;
};

TEST_F(SpawnerContentTest, TheWheatFieldPilesOnItsFeedingZone) {
    // Starts before the prefab is loaded, so errors raised while loading and wiring the field are
    // counted too.
    LogCapture log;
    GameObject* field = Assets::LoadPrefab("prefabs/buildings/WheatField")->Instantiate();
    auto* spawner = field->GetComponent<PickableSpawner>();
    ASSERT_NE(spawner, nullptr);
    auto* zone = field->transform()->Find("Feeding Zone")->gameObject()->GetComponent<InventoryFeedingZone>();
    ASSERT_NE(zone, nullptr);
    // The links run both ways: the zone hands out what the spawner makes, and the spawner piles
    // its items on the zone's own transform.
    EXPECT_EQ(zone->Provider(), spawner);
    EXPECT_EQ(spawner->StackingPoint(), zone->transform());
    EXPECT_EQ(spawner->ProductType(), Assets::Load<PickableDefinition>("assets/pickables/Wheat"));
    EXPECT_FLOAT_EQ(zone->FeedingInterval(), spawner->Definition()->InventoryFeedingInterval());
    EXPECT_EQ(spawner->Definition()->SpawningLayout().GetCapacity(), 18);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // Sixty frames of 0.1 s make 6 s, or twelve sheaves at 0.5 s each. That stays below the
    // capacity of 18, so a full pile does not cut the count short.
    for (int i = 0; i < 60; ++i) engine.Frame(0.1f);
    EXPECT_EQ(spawner->PileCount(), 12) << "a sheaf every half second";
}

TEST_F(SpawnerContentTest, ThePlayerCarriesAPileOnItsBackAndAStore) {
    GameObject* player = Assets::LoadPrefab("prefabs/player/Player")->Instantiate();
    auto* inventory = player->GetComponent<InventoryManager>();
    ASSERT_NE(inventory, nullptr);
    // The piles are tied to the children by name, so renaming "Back Pile" or "Store" in the prefab
    // breaks these checks.
    EXPECT_EQ(inventory->Visible().StackingPoint(), player->transform()->Find("Back Pile"));
    EXPECT_EQ(inventory->Invisible().StackingPoint(), player->transform()->Find("Store"));
    EXPECT_EQ(inventory->Visible().Layout().GetCapacity(), 8);
    EXPECT_TRUE(inventory->IsInteractable()) << "asks the player's mover";
}

}  // namespace
}  // namespace qv::test
