// The town's processing buildings as the content files configure them, and their place in the town.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "gameplay/interactables/InventoryCollectingZone.h"
#include "gameplay/interactables/InventoryFeedingZone.h"
#include "gameplay/monitors/ConditionMonitorEntity.h"
#include "gameplay/monitors/MultipleConditionMonitor.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/processors/sellers/PickableSellerFloatingText.h"
#include "gameplay/processors/transformers/MultipleConditionDefinition.h"
#include "gameplay/processors/transformers/MultipleConditionRuleset.h"
#include "gameplay/processors/transformers/PickableTransformerMultipleCondition.h"
#include "gameplay/processors/transformers/PickableTransformerStockpiler.h"
#include "gameplay/processors/transformers/StockpilerDefinition.h"
#include "gameplay/processors/transformers/StockpilerRuleset.h"

namespace qv::test {
namespace {

// Loads the shipped prefabs, assets and town scene and checks that their values and references fit
// together. The fixture points the content root at the repository for the length of a test; Kind
// and ZoneOf fetch the objects to compare. The building tests instantiate a prefab and follow its
// references to zones, board and definition, while the last test loads the town and measures box
// colliders on the ground plane.
class TransformerContentTest : public ::testing::Test {
  protected:
    TransformerContentTest() { Content::SetRoot(QV_REPOSITORY_CONTENT); }
    // The root is shared by the whole process, so it is changed back before tests that use other
    // content run.
    ~TransformerContentTest() override { Content::SetRoot(""); }

    // Tests compare the returned pointer with the one a building holds. That works because a path
    // that is already loaded yields the same object and not a copy.
    static PickableDefinition* Kind(const std::string& name) {
        return Assets::Load<PickableDefinition>("assets/pickables/" + name);
    }
    // Gives null both for a missing child and for a child without the component, so a renamed zone
    // in a prefab shows up as a null pointer here.
    template <class Zone>
    static Zone* ZoneOf(GameObject* building, const char* name) {
        Transform* t = building->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<Zone>() : nullptr;
    }

    Engine engine;
};

TEST_F(TransformerContentTest, TheMillGrindsWheatIntoFlourBetweenItsTwoZones) {
    LogCapture log;
    // No frame runs in this test, so all references checked below must be in place when
    // Instantiate returns.
    GameObject* mill = Assets::LoadPrefab("prefabs/buildings/Mill")->Instantiate();
    auto* stockpiler = mill->GetComponent<PickableTransformerStockpiler>();
    ASSERT_NE(stockpiler, nullptr);
    EXPECT_EQ(stockpiler->Definition()->Ruleset()->Input(), Kind("Wheat"));
    EXPECT_EQ(stockpiler->ProductType(), Kind("Flour"));
    EXPECT_EQ(stockpiler->UnmodifiedStockpilePoint(), mill->transform()->Find("Hopper Pile"));
    auto* in = ZoneOf<InventoryCollectingZone>(mill, "Collecting Zone");
    auto* out = ZoneOf<InventoryFeedingZone>(mill, "Feeding Zone");
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(in->Collector(), stockpiler);
    EXPECT_EQ(out->Provider(), stockpiler);
    // The mill's output pile has no point of its own: it stands on the feeding zone's transform,
    // so moving, turning or scaling that zone does the same to the pile.
    EXPECT_EQ(stockpiler->ModifiedStockpilePoint(), out->transform());
    EXPECT_GE(stockpiler->Definition()->RowColumnHeight().GetCapacity(), 8) << "a full back fits the hopper";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TransformerContentTest, TheBakerysBoardShowsWhatABatchNeedsAndYields) {
    LogCapture log;
    GameObject* bakery = Assets::LoadPrefab("prefabs/buildings/Bakery")->Instantiate();
    auto* batcher = bakery->GetComponent<PickableTransformerMultipleCondition>();
    ASSERT_NE(batcher, nullptr);
    EXPECT_EQ(ZoneOf<InventoryCollectingZone>(bakery, "Collecting Zone")->Collector(), batcher);
    EXPECT_EQ(ZoneOf<InventoryFeedingZone>(bakery, "Feeding Zone")->Provider(), batcher);
    auto* monitor =
        bakery->transform()->Find("Monitor")->gameObject()->GetComponent<MultipleConditionMonitor>();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->Transformer(), batcher);
    // Asserted before the rows are read, as their texts mean nothing on a board that does not show
    // counts.
    ASSERT_TRUE(monitor->ShowsCounts());
    // The recipe is written out here and not read from the ruleset: 2 flour and 1 wheat give 3
    // bread. Changing the recipe in the content means changing this table as well.
    const struct {
        const char* row;
        const char* text;
        const char* icon;
    } rows[] = {{"Monitor/Flour Row", "2", "assets/pickables/icons/Flour.png"},
                {"Monitor/Wheat Row", "1", "assets/pickables/icons/Wheat.png"},
                {"Monitor/Bread Row", "3", "assets/pickables/icons/Bread.png"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        auto* entity = bakery->transform()->Find(r.row)->gameObject()->GetComponent<ConditionMonitorEntity>();
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->Text()->Text(), r.text);
        EXPECT_EQ(entity->Image()->Sprite(), r.icon);
        EXPECT_TRUE(std::filesystem::is_regular_file(Content::PathOf(r.icon))) << "the icon ships";
    }
    // Warnings count here too, unlike in the mill's test, so the bakery must come up without
    // either.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}

TEST_F(TransformerContentTest, EveryStepOfTheChainIsWorthTheWalkAndTheGrocerBuysItsProducts) {
    PickableDefinition* wheat = Kind("Wheat");
    PickableDefinition* flour = Kind("Flour");
    PickableDefinition* bread = Kind("Bread");
    EXPECT_GT(flour->SellValue(), wheat->SellValue());
    const auto* bakery = Assets::Load<MultipleConditionDefinition>("assets/processors/transformers/Bakery");
    // Sums what the ingredients of one batch would fetch if sold as they are. With 2 flour and 1
    // wheat for 3 bread, 3 x bread must be more than 2 x flour + wheat; equal is not enough, as
    // the work would then earn nothing.
    int32_t in = 0;
    for (const PickableDefinitionCountPair& p : bakery->Ruleset()->Inputs)
        in += p.Count * p.PickableDefinition->SellValue();
    const PickableDefinitionCountPair& out = bakery->Ruleset()->Output;
    EXPECT_EQ(out.PickableDefinition, bread);
    EXPECT_GT(out.Count * bread->SellValue(), in);
    for (PickableDefinition* kind : {wheat, flour, bread}) {
        EXPECT_TRUE(kind->Sellable());
        EXPECT_TRUE(kind->HasSprite());
    }

    GameObject* grocer = Assets::LoadPrefab("prefabs/buildings/SellerGrocer")->Instantiate();
    auto* seller = grocer->GetComponent<PickableSellerFloatingText>();
    ASSERT_NE(seller, nullptr);
    const std::vector<PickableDefinition*>& buys = seller->Definition()->PickablesForSale();
    // Vectors compare element by element, so the order in the content matters as well: bread
    // first, then flour. Wheat must not be in the list.
    EXPECT_EQ(buys, (std::vector<PickableDefinition*>{bread, flour}));
    EXPECT_EQ(ZoneOf<InventoryCollectingZone>(grocer, "Collecting Zone")->Collector(), seller);
}

// Footprints on the ground (x, z) of the town's trigger zones and solid walls in the east quarter.
struct Footprint {
    std::string name;
    bool trigger;
    float minX, maxX, minZ, maxZ;
    // Strict comparisons let footprints share an edge: one from 0 to 2 and one from 2 to 4 do not
    // overlap. Height is ignored, so boxes above one another do.
    bool Overlaps(const Footprint& o) const {
        return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ;
    }
};

// Walks the whole subtree and adds one entry for each box collider, so an object with two boxes
// gives two entries of the same name. Other collider shapes are not measured.
void CollectFootprints(Transform* t, const std::string& owner, std::vector<Footprint>& out) {
    std::vector<BoxCollider*> boxes;
    t->gameObject()->GetComponents(boxes);
    for (const BoxCollider* box : boxes) {
        // The limits start inside out, the minimum huge and the maximum hugely negative, so the
        // first corner replaces both.
        Footprint f{owner + "/" + t->gameObject()->Name(), box->IsTrigger(), 1e9f, -1e9f, 1e9f, -1e9f};
        // The three low bits of the number choose the side on x, y and z: corner 5, binary 101, is
        // +x, -y, +z. All eight are needed because a rotated box may have any of them outermost.
        // The result is the upright rectangle around the box, so a 2 by 2 box turned by 45 degrees
        // measures about 2.83 each way.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local = box->Center() + box->Size() * 0.5f *
                                                   Vec3(corner & 1 ? 1.f : -1.f, corner & 2 ? 1.f : -1.f,
                                                        corner & 4 ? 1.f : -1.f);
            const Vec3 p = t->TransformPoint(local);
            f.minX = std::min(f.minX, p.x);
            f.maxX = std::max(f.maxX, p.x);
            f.minZ = std::min(f.minZ, p.z);
            f.maxZ = std::max(f.maxZ, p.z);
        }
        out.push_back(f);
    }
    for (Transform* child : t->Children()) CollectFootprints(child, owner, out);
}

TEST_F(TransformerContentTest, TheEastQuarterStaysInsideItsGroundWithNoZoneOverlappingAnother) {
    Content::Setup();
    engine.Scenes().LoadScene(1);
    // One frame lets the load finish and the scene become active before it is asked for.
    engine.Frame(1.f / 60.f);
    ASSERT_NE(engine.Scenes().GetActiveScene(), nullptr) << "the town failed to load";
    const char* quarter[] = {"Mill", "Bakery", "Grocer", "Unlock Mill", "Upgrade Mill", "Unlock Bakery"};
    std::vector<Footprint> all;
    // The objects are looked up by name among the scene's roots, so nesting one under a parent or
    // renaming it fails the assertion below.
    for (const char* name : quarter) {
        GameObject* go = nullptr;
        for (GameObject* root : engine.Scenes().GetActiveScene()->RootObjects())
            if (root->Name() == name) go = root;
        ASSERT_NE(go, nullptr) << name;
        // Buildings and purchase zones are all switched on together, so the layout is checked with
        // all six in place at once.
        go->SetActive(true);  // bought
        CollectFootprints(go->transform(), name, all);
    }
    // Without a lower limit, an empty list would let both loops below pass with nothing checked.
    ASSERT_GE(all.size(), 10u);
    for (const Footprint& f : all) {
        SCOPED_TRACE(f.name);
        // The limits are the ground's edges written as numbers, x from 22 to 39 and z from -19 to
        // 14. A footprint may touch an edge; if the ground changes in the scene, these have to
        // follow.
        EXPECT_GE(f.minX, 22.f);
        EXPECT_LE(f.maxX, 39.f);
        EXPECT_GE(f.minZ, -19.f);
        EXPECT_LE(f.maxZ, 14.f);
    }
    // Starting the inner loop at i + 1 compares each pair once and no footprint with itself: ten
    // footprints make 45 pairs.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Footprint &a = all[i], &b = all[j];
            // A pair is skipped only when both are solid. A trigger zone has to keep clear of
            // walls as well as of other zones, including those of its own building.
            if (!a.trigger && !b.trigger) continue;  // walls may touch walls
            EXPECT_FALSE(a.Overlaps(b)) << a.name << " and " << b.name;
        }
}

}  // namespace
}  // namespace qv::test
