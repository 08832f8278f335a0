// The class-wide registry of unit statistics.
#include <gtest/gtest.h>

#include "battle/units/SoliderData.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/TempContent.h"

namespace qv::test {
namespace {

// The fixture is built anew for every test, so each one starts with its own content folder. The
// engine is declared first and therefore destroyed last, after the content.
class SoliderDataTest : public ::testing::Test {
  protected:
    Engine engine;
    TempContent content;
};

TEST_F(SoliderDataTest, LoadFillsTheRegistryFromAFolderInPathOrderAndGetMatchesIdsExactly) {
    // Knight is written first although its path sorts after units/a, so the order checked below
    // cannot come from the order of writing.
    content.Write("units/b/Knight.asset.json",
                  R"({ "type": "SoliderData", "id": "knight", "healthy": 120 })");
    content.Write(
        "units/a/Soldier.asset.json",
        R"({ "type": "SoliderData", "id": "soldier", "attack": 7, "attack_radius": 1.5, "walk_speed": 2 })");
    // A duplicate id is kept, not rejected: the twin sorts last and becomes all[2], told apart by
    // its health of 1, while Get still answers with all[0].
    content.Write("units/c/Twin.asset.json", R"({ "type": "SoliderData", "id": "soldier", "healthy": 1 })");
    content.Write("other/Raider.asset.json", R"({ "type": "SoliderData", "id": "raider" })");
    SoliderData::Load("units");
    std::vector<SoliderData*>& all = SoliderData::GetAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->id, "soldier");
    EXPECT_EQ(all[1]->id, "knight");
    EXPECT_EQ(all[2]->healthy, 1.f);
    EXPECT_EQ(&SoliderData::GetAll(), &all) << "the registry itself, not a copy";

    const SoliderData* soldier = SoliderData::Get("soldier");
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier, all[0]) << "the first with that id";
    EXPECT_EQ(soldier->healthy, 100.f) << "defaults";
    EXPECT_EQ(soldier->attack, 7);
    EXPECT_EQ(soldier->attack_radius, 1.5f);
    EXPECT_EQ(soldier->walk_speed, 2.f);
    // Ids are case-sensitive, and a file outside the loaded folder stays unknown even though it
    // exists on disk.
    EXPECT_EQ(SoliderData::Get("Soldier"), nullptr);
    EXPECT_EQ(SoliderData::Get("raider"), nullptr);

    // A second Load replaces the entries; if it added to them, the size would be 4 here.
    SoliderData::Load("other");
    ASSERT_EQ(SoliderData::GetAll().size(), 1u) << "emptied first";
    EXPECT_NE(SoliderData::Get("raider"), nullptr);
}

TEST_F(SoliderDataTest, AFolderThatDoesNotExistOrBadDataLeavesAnEmptyRegistryAndAnError) {
    content.Write("units/Soldier.asset.json", R"({ "type": "SoliderData", "id": "soldier" })");
    content.Write("broken/Bad.asset.json", R"({ "type": "SoliderData", "healthy": "lots" })");
    // One good entry goes in first, so that the empty registry after the missing folder shows that
    // a failed Load clears the old data too.
    SoliderData::Load("units");
    ASSERT_EQ(SoliderData::GetAll().size(), 1u);
    LogCapture log;
    SoliderData::Load("missing");
    EXPECT_TRUE(SoliderData::GetAll().empty());
    EXPECT_TRUE(log.Contains("folder 'missing' does not exist"));
    SoliderData::Load("broken");
    EXPECT_TRUE(SoliderData::GetAll().empty());
    EXPECT_TRUE(log.Contains("SoliderData could not be loaded"));
}

TEST_F(SoliderDataTest, AnEntryLeavesTheRegistryWhenItsAssetGoes) {
    content.Write("units/Soldier.asset.json", R"({ "type": "SoliderData", "id": "soldier" })");
    SoliderData::Load("units");
    ASSERT_EQ(SoliderData::GetAll().size(), 1u);
    // The registry holds plain pointers, so an entry that outlived its asset would dangle.
    Assets::UnloadAll();
    EXPECT_TRUE(SoliderData::GetAll().empty());
    EXPECT_EQ(SoliderData::Get("soldier"), nullptr);
}

}  // namespace
}  // namespace qv::test
