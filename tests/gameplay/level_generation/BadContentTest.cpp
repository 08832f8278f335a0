// Level content that cannot build a level, read from files: each fault is logged once naming the asset
// and the field, nothing is built, and the entrance stays active and builds as soon as it can.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/gameplay/level_generation/LevelFixture.h"

namespace qv {
namespace {

using test::LevelTest;

// This and the two constants below are bare JSON members without outer braces, so a case can swap
// one for a faulty version and keep the others. The prefabs they name are written by the fixture's
// constructor before a test body runs.
constexpr const char* kGoodLevels =
    R"("_spawnableGroups": [ { "Group": [ "prefabs/G0-0" ] }, { "Group": [ "prefabs/G1-0" ] } ])";
constexpr const char* kGoodEnd = R"("levelEndGroup": { "Group": [ "prefabs/End-0" ] })";
constexpr const char* kGoodTile = R"("_tile": "prefabs/Tile")";

// One fault and the log text it must give. The fault sits in the definition, in the generator or
// in the numbers set on the entrance; the rest of the row is sound, so a single error can be
// expected.
struct Case {
    const char* name;
    std::string definition;  // the fields of assets/Kind
    const char* generator;   // the fields of assets/Generator besides _data
    int level;
    int tileLength;
    const char* says;
};

// Joins the members with commas and leaves out an empty one, which is how a case drops a field
// altogether: with an empty tile the result is the levels, a comma and the end group, still valid
// inside braces.
std::string Fields(const char* levels, const char* end, const char* tile) {
    std::string s;
    for (const char* f : {levels, end, tile})
        if (*f) s += (s.empty() ? "" : ", ") + std::string(f);
    return s;
}

class BadContentTest : public LevelTest {
  protected:
    // Writes a definition and a generator that refers to it, then loads the generator. The number
    // keeps the asset paths of the cases apart. _data holds the definition at 0 and null at 1, so
    // level 1 names no kind and level 2 lies past the end.
    LevelGenerator* Load(const Case& c, int n) {
        const std::string kind = "assets/Kind" + std::to_string(n),
                          gen = "assets/Generator" + std::to_string(n);
        content.Write(kind + ".asset.json",
                      R"({ "type": "LevelGeneratorDefinition", )" + c.definition + " }");
        std::string fields = R"("_data": [ ")" + kind + R"(", null ])";
        if (*c.generator) fields += std::string(", ") + c.generator;
        content.Write(gen + ".asset.json", R"({ "type": "LevelGenerator", )" + fields + " }");
        return Assets::Load<LevelGenerator>(gen);
    }
};

TEST_F(BadContentTest, EachFaultIsLoggedWithTheAssetAndBuildsNothingTheEntranceStaysUsable) {
    const char* portal = R"("_townPortal": "prefabs/Portal")";
    // Several expected texts contain the asset number, which is the row's position here: the
    // fourth row expects Kind3, the sixth Generator5. Inserting or moving a row means renumbering
    // those after it.
    const std::vector<Case> cases = {
        {"no hardness levels", Fields(R"("_spawnableGroups": [])", kGoodEnd, kGoodTile), portal, 0, 2,
         "'assets/Kind0': field '_spawnableGroups': lists no hardness level"},
        {"a hardness level without groups",
         Fields(R"("_spawnableGroups": [ { "Group": [ "prefabs/G0-0" ] }, { "Group": [] } ])", kGoodEnd,
                kGoodTile),
         portal, 0, 2, "'assets/Kind1': field '_spawnableGroups[1].Group': lists no group"},
        {"a group naming nothing",
         Fields(R"("_spawnableGroups": [ { "Group": [ "prefabs/G0-0", null ] } ])", kGoodEnd, kGoodTile),
         portal, 0, 2, "field '_spawnableGroups[0].Group[1]': names no group prefab"},
        {"no level-end group", Fields(kGoodLevels, R"("levelEndGroup": { "Group": [] })", kGoodTile), portal,
         0, 2, "'assets/Kind3': field 'levelEndGroup.Group': lists no group"},
        {"no tile template", Fields(kGoodLevels, kGoodEnd, ""), portal, 0, 2,
         "'assets/Kind4': field '_tile': names no tile prefab"},
        {"no portal template", Fields(kGoodLevels, kGoodEnd, kGoodTile), "", 0, 2,
         "'assets/Generator5' builds no level: field '_townPortal': names no portal prefab"},
        {"a level past _data", Fields(kGoodLevels, kGoodEnd, kGoodTile), portal, 2, 2,
         "level 2 is outside _data, which holds 2 kinds of level"},
        {"a level below 0", Fields(kGoodLevels, kGoodEnd, kGoodTile), portal, -1, 2,
         "level -1 is outside _data"},
        {"a level naming no kind", Fields(kGoodLevels, kGoodEnd, kGoodTile), portal, 1, 2,
         "field '_data[1]': names no LevelGeneratorDefinition"},
        {"a negative tile length", Fields(kGoodLevels, kGoodEnd, kGoodTile), portal, 0, -1,
         "a tile length of -1 is negative"},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        // Opened before loading, so the same capture shows that loading logs no error and that the
        // one error counted later comes from entering the entrance.
        LogCapture log;
        LevelGenerator* bad = Load(c, static_cast<int>(n));
        ASSERT_EQ(log.Count(LogLevel::Error), 0u)
            << "the town still loads: " << log.Entries().front().message;
        LevelGenerationTrigger* entrance =
            Entrance("Entrance", Vec3(0.f, 0.f, 10.f), c.level, 5, c.tileLength);
        entrance->SetLevelGenerator(bad);
        QuorviaMover* player = Player(Vec3(0.f, 0.f, -10.f));
        // The trigger box reaches from z 9 to 11, so the player starts well outside at -10 and
        // this move is what enters it.
        Step(player, Vec3(0.f, 0.f, 10.f));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.says)) << (log.Entries().empty() ? "" : log.Entries().back().message);
        EXPECT_TRUE(entrance->gameObject()->ActiveSelf());
        EXPECT_FALSE(bad->HasLevel());
        EXPECT_EQ(GameObject::Find("Tile"), nullptr);
        EXPECT_EQ(GameObject::Find("Portal"), nullptr);

        entrance->SetLevelGenerator(generator);  // a sound generator, the same entrance
        generator->SetData({Definition(1)});
        // Level and tile length are reset as well because some rows put their fault there, such as
        // level -1 or length -1; otherwise the sound generator would be refused too.
        entrance->SetLevel(0);
        entrance->SetTileLength(1);
        // The player still stands in the trigger from the failed attempt, so it has to leave first
        // for the next move to count as entering.
        Step(player, Vec3(0.f, 0.f, -10.f));
        Step(player, Vec3(0.f, 0.f, 10.f));
        EXPECT_TRUE(generator->HasLevel());
        generator->DestroyLevel();
        // Clears the entrance, its start point and the player as well as the level, so the next
        // row's searches by name and its trigger start from an empty scene. The list is a copy, so
        // destroying objects cannot disturb the loop.
        const std::vector<GameObject*> roots = Engine::Instance().Scenes().GetActiveScene()->RootObjects();
        for (GameObject* root : roots) Object::Destroy(root);
        Frames(1);
    }
}

TEST_F(BadContentTest, ATileWithoutItsPointsIsLoggedAndTheChainStillEnds) {
    content.Write("prefabs/Bare.prefab.json",
                  R"({ "root": { "name": "Tile", "components": [ { "type": "Tile" } ] } })");
    LevelGeneratorDefinition* d = Definition(1);
    d->SetTileTemplate(PrefabRef<Tile>(Assets::LoadPrefab("prefabs/Bare")));
    generator->SetData({d});
    LogCapture log;
    ASSERT_TRUE(generator->Generate(0, 0, 1, kStart, kBackPortal, nullptr));
    EXPECT_TRUE(log.Contains("no _endPoint"));
    EXPECT_TRUE(log.Contains("no _centerPoint"));
    // A length of 1 gives four tiles: start, one group tile, level-end and portal tile. The
    // missing points are logged but do not cut the chain short.
    EXPECT_EQ(Tiles().size(), 4u);
    EXPECT_EQ(PortalsInScene().size(), 2u) << "still a way out";
}

}  // namespace
}  // namespace qv
