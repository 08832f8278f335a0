// A designer edits the tool database while the game runs: its entries are numbered again at once, a tool's
// number is the database's to keep (a reload of the tool's file leaves it), and the tuning model shows
// that number without letting anyone change it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/AssetCache.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/tuning/FieldPath.h"
#include "engine/tuning/TuningSession.h"
#include "gameplay/data/database/GatheringToolDatabase.h"
#include "gameplay/gathering/GatheringToolDefinition.h"
#include "tests/support/TempContent.h"

namespace qv::test {
namespace {

FieldPath ToolField(const char* key) {
    FieldPath p;
    p.Key(key);
    return p;
}

class ToolDatabaseEdit : public ::testing::Test {
  protected:
    ToolDatabaseEdit() {
        for (const char* tool : {"Axe", "Pickaxe", "Saw"})
            content.Write(std::string("tools/") + tool + ".asset.json",
                          R"({ "type": "GatheringToolDefinition", "DatabaseIndex": 7, "_tier": 1 })");
        WriteDatabase(R"("asset:tools/Axe", "asset:tools/Pickaxe")");
    }
    void WriteDatabase(const std::string& entries) const {
        content.Write("tools/Database.asset.json",
                      R"({ "type": "GatheringToolDatabase", "_objects": [ )" + entries + " ] }");
    }
    static void Reload(const char* path) { AssetCache::Current().ReloadAsset(AssetCache::AssetKey(path)); }
    static GatheringToolDefinition* Tool(const char* name) {
        return Assets::Load<GatheringToolDefinition>(std::string("tools/") + name);
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(Content::PathOf(relative));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempContent content;
    Engine engine;
};

TEST_F(ToolDatabaseEdit, AnEditedDatabaseNumbersItsEntriesAgainWhenReloaded) {
    Assets::Load<GatheringToolDatabase>("tools/Database");
    EXPECT_EQ(Tool("Axe")->DatabaseIndex(), 0);
    EXPECT_EQ(Tool("Pickaxe")->DatabaseIndex(), 1);

    // The saw put between them (which players' saves would not forgive: the test wants every number to move).
    WriteDatabase(R"("asset:tools/Saw", "asset:tools/Pickaxe", "asset:tools/Axe")");
    Reload("tools/Database");
    EXPECT_EQ(Tool("Saw")->DatabaseIndex(), 0);
    EXPECT_EQ(Tool("Pickaxe")->DatabaseIndex(), 1);
    EXPECT_EQ(Tool("Axe")->DatabaseIndex(), 2);

    // The tool's own file still says 7: reloading it changes its tier, not the database's number.
    content.Write("tools/Axe.asset.json",
                  R"({ "type": "GatheringToolDefinition", "DatabaseIndex": 7, "_tier": 3 })");
    Reload("tools/Axe");
    EXPECT_EQ(Tool("Axe")->Tier(), 3);
    EXPECT_EQ(Tool("Axe")->DatabaseIndex(), 2);
}

TEST_F(ToolDatabaseEdit, TheToolsNumberIsReadOnlyInTheTuningModel) {
    Assets::Load<GatheringToolDatabase>("tools/Database");
    GatheringToolDefinition* axe = Tool("Axe");
    TuningSession session;
    EXPECT_FALSE(TuningSession::Editable(*axe, ToolField("DatabaseIndex")));
    EXPECT_FALSE(session.Edited(*axe, ToolField("DatabaseIndex")));
    EXPECT_FALSE(session.HasEdits(*axe)) << "nothing recorded";

    EXPECT_TRUE(TuningSession::Editable(*axe, ToolField("_tier")));
    EXPECT_TRUE(session.Edited(*axe, ToolField("_tier")));
    axe->SetDatabaseIndex(5);  // as a tool might have left it: still not written
    std::string report;
    ASSERT_TRUE(session.Write(*axe, &report)) << report;
    EXPECT_EQ(report, "wrote 1 field to tools/Axe.asset.json");
    const std::string file = Read("tools/Axe.asset.json");
    EXPECT_NE(file.find("\"DatabaseIndex\": 7"), std::string::npos) << file;
}

}  // namespace
}  // namespace qv::test
