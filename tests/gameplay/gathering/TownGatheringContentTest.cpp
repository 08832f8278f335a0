// The shipped gathering content, loaded from the repository: the tool database and what it stores, the
// tools and sources being usable, and the town's west quarter offering every tool, with its sources and
// props inside the quarter and sellers for what the sources throw out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "gameplay/data/UniqueIntListVariable.h"
#include "gameplay/data/database/GatheringToolDatabase.h"
#include "gameplay/data/database/GatheringToolDefinitionLookup.h"
#include "gameplay/gathering/GatherableDefinition.h"
#include "gameplay/gathering/GatherableSource.h"
#include "gameplay/gathering/GatheringToolDefinition.h"
#include "gameplay/gathering/PickableGatherer.h"
#include "gameplay/interactables/GatheringToolSeller.h"
#include "gameplay/interactables/InteractablePopup.h"
#include "gameplay/interactables/InteractableTweener.h"
#include "gameplay/interactables/LidOpener.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"
#include "gameplay/processors/sellers/PickableSellerFloatingImage.h"
#include "gameplay/processors/sellers/PickableSellerFloatingText.h"
#include "gameplay/processors/sellers/SellerFloatingImageDefinition.h"
#include "gameplay/processors/sellers/SellerFloatingTextDefinition.h"

namespace qv {
namespace {

// The order is part of the test: entry i must be the database's object i and carry the stored
// index i. The tools the game starts with are given as such indices too, so moving an entry would
// change which tool they mean.
constexpr const char* kTools[] = {"assets/gathering/tools/RustyPickaxe", "assets/gathering/tools/Axe",
                                  "assets/gathering/tools/SteelPickaxe"};

class TownGathering : public ::testing::Test {
  protected:
    // Members are built before the constructor's body runs, so the engine already exists when the
    // content root is set.
    TownGathering() { Content::SetRoot(""); }  // the repository's content (QV_CONTENT_DIR)

    // Gathers the components of type T from under each root of the active scene into one list. It
    // needs a loaded scene, and the pointers stay the scene's own.
    template <class T>
    static std::vector<T*> InTown() {
        std::vector<T*> all;
        for (GameObject* root : Engine::Instance().Scenes().GetActiveScene()->RootObjects())
            root->GetComponentsInChildren<T>(all, true);
        return all;
    }

    Engine engine;
};

TEST_F(TownGathering, EveryToolKeepsItsPlaceInTheDatabaseAndCanBeUsed) {
    LogCapture log;
    // Loaded before the database, each tool shows the index its file stores: the one a stand sells when
    // nothing has loaded the database yet.
    std::vector<int32_t> stored;
    // This must stay ahead of the database load below; afterwards an index could no longer be told
    // apart from one the database had given.
    for (const char* path : kTools)
        stored.push_back(Assets::Load<GatheringToolDefinition>(path)->DatabaseIndex());
    auto* database = Assets::Load<GatheringToolDatabase>("assets/gathering/GatheringToolDatabase");
    // Asserted because the loop below reads the database's objects by the positions of kTools.
    ASSERT_EQ(database->Objects().size(), std::size(kTools));
    std::set<const GatherableDefinition*> worked;
    for (size_t i = 0; i < std::size(kTools); ++i) {
        const GatheringToolDefinition* tool = database->Objects()[i];
        ASSERT_NE(tool, nullptr);
        SCOPED_TRACE(tool->Name());
        EXPECT_EQ(tool->Path(), std::string(kTools[i]));
        EXPECT_EQ(stored[i], static_cast<int32_t>(i));
        EXPECT_TRUE(tool->GatheringToolTemplate());
        EXPECT_GE(tool->InteractionAnimationId(), 0);
        EXPECT_FALSE(tool->GatherableDefinitions().empty());
        for (const GatherableDefinition* source : tool->GatherableDefinitions()) {
            // A set, because several tools may work the same source; the count after the loop is
            // of distinct kinds.
            worked.insert(source);
            EXPECT_GT(source->MaxHitPoint(), 0) << source->Name();
            ASSERT_NE(source->GatheringOutputPickablePool(), nullptr) << source->Name();
        }
    }
    EXPECT_EQ(worked.size(), 3u) << "trees, rocks and the crystal veins of the wilds";
    auto* owned = Assets::Load<UniqueIntListVariable>("assets/data/OwnedTools");
    // The cast to an unsigned type lets one comparison reject both ends: an index of 3 is too
    // large, and -1 becomes a huge number and fails as well.
    for (int32_t index : *owned->InitialValue())
        EXPECT_LT(static_cast<size_t>(index), std::size(kTools)) << "the tools the game starts with exist";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TownGathering, TheWestQuarterSellsEveryToolAndHoldsItsSourcesAndProps) {
    Content::Setup();
    // Set up after the content but before the scene, so that it catches what loading the scene and
    // running its first frame log.
    LogCapture log;
    engine.Scenes().LoadScene(1);
    engine.Frame(1.f / 60.f);
    // The message is evaluated only when the check fails, and then the log has at least one entry
    // for front() to return.
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().front().message;

    // The bounds are inclusive and the height is ignored: x = -39 with z = 14 is still inside, x =
    // -21 is not.
    auto inWestQuarter = [](const Component* c) {
        const Vec3 p = c->transform()->Position();
        return p.x >= -39.f && p.x <= -22.f && p.z >= -19.f && p.z <= 14.f;
    };
    std::set<const GatheringToolDefinition*> offered;
    for (const GatheringToolSeller* stand : InTown<GatheringToolSeller>()) {
        SCOPED_TRACE(stand->gameObject()->Name());
        EXPECT_TRUE(inWestQuarter(stand));
        EXPECT_GT(stand->Price(), 0);
        // The insertion reports false for a tool already in the set, so a second stand for it
        // fails here. The loop over the database below covers the other direction, a tool without
        // a stand.
        EXPECT_TRUE(offered.insert(stand->Tool()).second) << "one stand per tool";
        EXPECT_NE(stand->GetComponent<InteractablePopup>()->GetCanvas(), nullptr) << "with its offer";
    }
    const auto* database = Assets::Load<GatheringToolDatabase>("assets/gathering/GatheringToolDatabase");
    for (const GatheringToolDefinition* tool : database->Objects())
        EXPECT_TRUE(offered.count(tool)) << tool->Name() << " has a stand";

    std::set<const PickableDefinition*> thrown;
    std::set<const GatherableDefinition*> kinds;
    for (const GatherableSource* source : InTown<GatherableSource>()) {
        SCOPED_TRACE(source->gameObject()->Name());
        EXPECT_TRUE(inWestQuarter(source));
        kinds.insert(source->GatherableDefinition());
        // Follows each source to its definition, the pool its output comes from and the kind of
        // item in that pool, which is what a seller has to take.
        thrown.insert(source->GatherableDefinition()->GatheringOutputPickablePool()->PickableDefinition());
    }
    // One fewer than the three kinds the tools can work, as the crystal veins belong to the wilds.
    EXPECT_EQ(kinds.size(), 2u);
    EXPECT_GE(InTown<GatherableSource>().size(), 8u);
    // Both sorts of seller feed one set, so it is enough that either buys an item, and the seller
    // may stand anywhere in town.
    std::set<const PickableDefinition*> bought;
    for (const auto* seller : InTown<PickableSellerFloatingText>())
        bought.insert(seller->Definition()->PickablesForSale().begin(),
                      seller->Definition()->PickablesForSale().end());
    for (const auto* seller : InTown<PickableSellerFloatingImage>())
        bought.insert(seller->Definition()->PickablesForSale().begin(),
                      seller->Definition()->PickablesForSale().end());
    for (const PickableDefinition* kind : thrown) {
        EXPECT_TRUE(bought.count(kind)) << kind->Name() << " sells somewhere";
        EXPECT_TRUE(kind->Sellable()) << kind->Name();
        EXPECT_GT(kind->SellValue(), 0) << kind->Name();
    }

    // The casts give the two props a common type for the list. A missing prop makes at(0) throw,
    // which fails the test instead of reading past the end.
    for (const Component* prop : {static_cast<const Component*>(InTown<InteractableTweener>().at(0)),
                                  static_cast<const Component*>(InTown<LidOpener>().at(0))})
        EXPECT_TRUE(inWestQuarter(prop)) << prop->gameObject()->Name();
    // Three stands, one for each tool, and the sign make four.
    EXPECT_GE(InTown<InteractablePopup>().size(), 4u) << "the stands' offers and the way sign";
    EXPECT_NE(GameObject::Find("Player/Gatherer")->GetComponent<PickableGatherer>(), nullptr);
}

}  // namespace
}  // namespace qv
