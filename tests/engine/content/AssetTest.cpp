/*
 * Loads small JSON assets from a temporary content tree and checks how the cache shares them,
 * enables them and drops them after a failure. SetUp writes the files, and a test that needs
 * others adds or replaces them before it builds its Engine. Gauge counts its OnEnable calls and
 * notes whether its neighbour was filled in by then, which lets the tests see the order of
 * loading; IsLoaded shows what stayed in the cache.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "tests/engine/content/Fixtures.h"
#include "tests/support/TempContent.h"

namespace qv::test {
namespace {

class AssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        content.Write("data/Money.asset.json", R"({ "type": "Gauge", /* GUIDs never change */ "_guid": "m1",
                                                   "_initial": 250 })");
        // Ping and Pong name each other, one by the bare path and the other with the asset:
        // prefix, so the pair is a cycle across both spellings.
        content.Write("data/Ping.asset.json", R"({ "type": "Gauge", "_guid": "p1", "_next": "data/Pong" })");
        content.Write("data/Pong.asset.json",
                      R"({ "type": "FancyGauge", "_guid": "p2", "_next": "asset:data/Ping",
                                                  "_shine": 0.5 })");
        content.Write("data/deep/Gold.asset.json", R"({ "type": "FancyGauge", "_guid": "g", "_shine": 2 })");
        content.Write("data/Colours.asset.json", R"({ "type": "Palette", "_colors": [[1, 0, 0, 1]] })");
        // Nothing writes data/Nowhere, so Broken fails on _next, and Leads fails one step further
        // up through Broken.
        content.Write("data/Broken.asset.json",
                      R"({ "type": "Gauge", "_guid": "b", "_next": "data/Nowhere" })");
        content.Write("data/Leads.asset.json",
                      R"({ "type": "Gauge", "_guid": "l", "_next": "data/Broken" })");
    }
    TempContent content;
};

TEST_F(AssetTest, SharedByIdentityUnderEveryPathFormAndEnabledOnce) {
    Engine engine;
    Gauge* money = Assets::Load<Gauge>("data/Money");
    EXPECT_EQ(Assets::Load<Gauge>("asset:data/Money"), money);
    EXPECT_EQ(Assets::Load<Gauge>("data/Money.asset.json"), money);
    EXPECT_EQ(money->_initial, 250);
    EXPECT_EQ(money->_guid, "m1");
    EXPECT_EQ(money->enableCount, 1);
    EXPECT_EQ(money->Name(), "Money");
    EXPECT_EQ(money->Path(), "data/Money");
    EXPECT_EQ(money->TypeName(), "Gauge");
    EXPECT_THROW(Assets::Load<FancyGauge>("data/Money"), ContentError);
}

TEST_F(AssetTest, RunTimeFieldsStartEmptyAtEachLoad) {
    {
        Engine engine;
        Gauge* money = Assets::Load<Gauge>("data/Money");
        // Gauge::Reflect does not register runtime, so no file can reset it; a 0 after the reload
        // has to come from a new object.
        money->runtime = 99;
        Assets::UnloadAll();
        Gauge* again = Assets::Load<Gauge>("data/Money");
        EXPECT_EQ(again->runtime, 0);
        EXPECT_EQ(again->enableCount, 1);
        again->runtime = 7;
    }
    Engine next;  // a new run
    EXPECT_FALSE(Assets::IsLoaded("data/Money"));
    EXPECT_EQ(Assets::Load<Gauge>("data/Money")->runtime, 0);
}

TEST_F(AssetTest, CyclesResolveAndOnEnableSeesConfiguredNeighbours) {
    Engine engine;
    auto* ping = Assets::Load<Gauge>("data/Ping");
    auto* pong = Assets::Load<FancyGauge>("data/Pong");
    EXPECT_EQ(ping->_next, pong);
    EXPECT_EQ(pong->_next, ping);
    EXPECT_FLOAT_EQ(pong->_shine, 0.5f);
    EXPECT_EQ(ping->enableCount, 1);
    EXPECT_EQ(pong->enableCount, 1);
    // The flag needs the neighbour's _guid at the time of OnEnable. In a cycle both can be true
    // only if both files are read in before either asset is enabled.
    EXPECT_TRUE(ping->nextConfiguredAtEnable);
    EXPECT_TRUE(pong->nextConfiguredAtEnable);
}

TEST_F(AssetTest, AFailedLoadLeavesNoHalfLoadedAssets) {
    Engine engine;
    try {
        Assets::Load("data/Leads");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "data/Broken.asset.json");
        EXPECT_EQ(e.Field(), "_next");
    }
    EXPECT_FALSE(Assets::IsLoaded("data/Leads"));
    EXPECT_FALSE(Assets::IsLoaded("data/Broken"));
}

TEST_F(AssetTest, AnAssetThatRejectsItsConfigurationWhenEnabledFailsTheLoadEveryTime) {
    content.Write("data/Below.asset.json", R"({ "type": "Gauge", "_guid": "n", "_initial": -1 })");
    content.Write("data/Above.asset.json", R"({ "type": "Gauge", "_guid": "a", "_next": "data/Below" })");
    Engine engine;
    // The second attempt shows that the first left nothing in the cache that could be returned
    // without running the failing OnEnable again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            Assets::Load("data/Above");
            FAIL() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "data/Below.asset.json");
            EXPECT_EQ(e.Field(), "_initial");
        }
        EXPECT_FALSE(Assets::IsLoaded("data/Above"));
        EXPECT_FALSE(Assets::IsLoaded("data/Below"));
    }
}

TEST_F(AssetTest, LoadAllFindsEveryAssetOfTheTypeBelowAFolder) {
    content.Write("other/Skip.asset.json", R"({ "type": "Gauge", "_guid": "s" })");
    // Replaces the broken file: LoadAll<Gauge> reads the whole folder and would throw on it, and
    // Leads depends on it too.
    content.Write("data/Broken.asset.json", R"({ "type": "Gauge", "_guid": "b" })");
    Engine engine;
    const std::vector<FancyGauge*> fancy = Assets::LoadAll<FancyGauge>("data");
    ASSERT_EQ(fancy.size(), 2u);
    // Results come in byte order of their paths: the capital P of Pong sorts before the small d of
    // deep.
    EXPECT_EQ(fancy[0]->Path(), "data/Pong");
    EXPECT_EQ(fancy[1]->Path(), "data/deep/Gold");
    EXPECT_FALSE(Assets::IsLoaded("data/Colours"));  // another type: not loaded for nothing

    const std::vector<Gauge*> gauges = Assets::LoadAll<Gauge>("data");
    std::vector<std::string> paths;
    for (Gauge* g : gauges) paths.push_back(g->Path());
    EXPECT_EQ(paths, (std::vector<std::string>{"data/Broken", "data/Leads", "data/Money", "data/Ping",
                                               "data/Pong", "data/deep/Gold"}));
    EXPECT_EQ(gauges[4], fancy[0]);
    EXPECT_TRUE(Assets::LoadAll<Gauge>("nothing/here").empty());
}

TEST_F(AssetTest, LoadAllReportsABadFileInTheFolder) {
    content.Write("data/deep/Bad.asset.json", R"({ "type": "Gauge", "_guid": 5 })");
    Engine engine;
    EXPECT_THROW(Assets::LoadAll<Gauge>("data"), ContentError);
}

TEST_F(AssetTest, CreatedInCodeWithoutFiles) {
    Engine engine;
    auto* g = Assets::Create<Gauge>();
    // Create enables at once. No file is read, so the required _guid is not asked for, and the
    // default _initial of 0 passes the check in OnEnable.
    EXPECT_EQ(g->enableCount, 1);
    EXPECT_EQ(g->TypeName(), "Gauge");
    EXPECT_TRUE(g->Path().empty());
}

}  // namespace
}  // namespace qv::test
