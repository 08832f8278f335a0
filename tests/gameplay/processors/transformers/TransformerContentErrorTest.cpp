// Bad building content is a content error logged with the file and the field, and it costs only the
// buildings that use it: rulesets without input or output, counts below 1, more kinds than a collecting
// zone can ask for, a kind listed twice, a kind without a pool, a definition without a ruleset. The scene
// around them loads and plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/processors/transformers/PickableTransformerMultipleCondition.h"
#include "gameplay/processors/transformers/PickableTransformerStockpiler.h"
#include "tests/support/TempContent.h"

namespace qv::test {
namespace {

// Writes one kind with its count as a JSON object. Pair("kinds/K0", 2) gives {
// "PickableDefinition": "kinds/K0", "Count": 2 }. The kind goes in unescaped, so it must not
// contain quotes or backslashes.
std::string Pair(const std::string& kind, int count) {
    return R"({ "PickableDefinition": ")" + kind + R"(", "Count": )" + std::to_string(count) + " }";
}

// inputs is the inside of the array, pairs already joined by commas, while output is one complete
// object. Neither is checked, which lets the tests write rulesets with bad values that are still
// valid JSON.
std::string Batch(const std::string& inputs, const std::string& output) {
    return R"({ "type": "MultipleConditionRuleset", "Inputs": [ )" + inputs + R"( ], "Output": )" + output +
           " }";
}

// Writes a small content tree for each test: one item template, one pool, kinds that share the
// pool, and one kind without any. The tests add their own rulesets, definitions and scene on top.
class TransformerContentError : public ::testing::Test {
  protected:
    TransformerContentError() {
        content.Write("prefabs/Item.prefab.json",
                      R"({ "root": { "name": "Item", "components": [ { "type": "Pickable" } ] } })");
        content.Write("kinds/Pool.asset.json",
                      R"({ "type": "PickablePool", "Behaviour": "prefab:prefabs/Item" })");
        // K0 to K10 make eleven kinds, one more than the ten that a ruleset may list as inputs.
        for (int i = 0; i < 11; ++i)
            content.Write("kinds/K" + std::to_string(i) + ".asset.json",
                          R"({ "type": "PickableDefinition", "_pool": "kinds/Pool" })");
        content.Write("kinds/NoPool.asset.json", R"({ "type": "PickableDefinition" })");
    }
    // Declared before the engine, so it is destroyed after it and the temporary files outlast
    // everything the engine holds.
    TempContent content;
    Engine engine;
};

TEST_F(TransformerContentError, NamesTheFileAndTheField) {
    // file is the name without folder or extension, and is also the context expected on the log
    // entry. mention is only a fragment of the message, so the wording around it may change.
    struct Case {
        const char* name;
        std::string file;  // under rules/
        std::string text;
        std::string field;
        std::string mention;
    };
    std::string elevenKinds;
    for (int i = 0; i < 11; ++i) elevenKinds += (i ? ", " : "") + Pair("kinds/K" + std::to_string(i), 1);
    const std::string loaf = Pair("kinds/K9", 3);
    // Each row has a single mistake, since the loop accepts exactly one error per load. Field
    // paths count from 0, so a bad second input is Inputs[1]. A repeated kind is reported at its
    // later place: K0 at positions 0 and 2 gives Inputs[2], with the message pointing back to
    // Inputs[0].
    const Case cases[] = {
        {"a stockpiler ruleset without input", "Mill",
         R"({ "type": "StockpilerRuleset", "Output": "kinds/K1" })", "Input", "names no PickableDefinition"},
        {"a stockpiler ruleset without output", "Mill",
         R"({ "type": "StockpilerRuleset", "Input": "kinds/K0" })", "Output", "names no PickableDefinition"},
        {"a stockpiler kind without a pool", "Mill",
         R"({ "type": "StockpilerRuleset", "Input": "kinds/NoPool", "Output": "kinds/K1" })", "Input",
         "kind 'NoPool' has no _pool"},
        {"a batch without inputs", "Bakery", Batch("", loaf), "Inputs", "lists no kind"},
        {"a batch without output", "Bakery",
         R"({ "type": "MultipleConditionRuleset", "Inputs": [ )" + Pair("kinds/K0", 1) + " ] }",
         "Output.PickableDefinition", "names no PickableDefinition"},
        {"an input count of 0", "Bakery", Batch(Pair("kinds/K0", 2) + ", " + Pair("kinds/K1", 0), loaf),
         "Inputs[1].Count", "must be at least 1, got 0"},
        {"a negative input count", "Bakery", Batch(Pair("kinds/K0", -2), loaf), "Inputs[0].Count", "got -2"},
        {"an output count of 0", "Bakery", Batch(Pair("kinds/K0", 1), Pair("kinds/K9", 0)), "Output.Count",
         "must be at least 1"},
        {"more than ten input kinds", "Bakery", Batch(elevenKinds, loaf), "Inputs", "lists 11 kinds"},
        {"a kind listed twice", "Bakery",
         Batch(Pair("kinds/K0", 1) + ", " + Pair("kinds/K1", 1) + ", " + Pair("kinds/K0", 2), loaf),
         "Inputs[2].PickableDefinition", "kind 'K0' is listed twice (also Inputs[0])"},
        {"an input kind without a pool", "Bakery", Batch(Pair("kinds/NoPool", 1), loaf),
         "Inputs[0].PickableDefinition", "has no _pool"},
        {"an output kind without a pool", "Bakery", Batch(Pair("kinds/K0", 1), Pair("kinds/NoPool", 3)),
         "Output.PickableDefinition", "has no _pool"},
        {"a stockpiler definition without ruleset", "MillDefinition",
         R"({ "type": "StockpilerDefinition", "_jumpHeight": 1 })", "_ruleset", "names no StockpilerRuleset"},
        {"a batch definition without ruleset", "BakeryDefinition",
         R"({ "type": "MultipleConditionDefinition" })", "_ruleset", "names no MultipleConditionRuleset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content.Write("rules/" + c.file + ".asset.json", c.text);
        // A new capture for each case keeps the errors of earlier rows out of the count below.
        LogCapture log;
        EXPECT_NE(Assets::Load("rules/" + c.file), nullptr) << "loaded all the same";
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const LogEntry& entry = log.Entries().front();
        // Position 0 means that the message starts with this text, not merely that it contains it.
        EXPECT_EQ(entry.message.find("Content error: rules/" + c.file + ".asset.json: "), 0u)
            << entry.message;
        EXPECT_NE(entry.message.find("field '" + c.field + "': "), std::string::npos) << entry.message;
        EXPECT_NE(entry.message.find(c.mention), std::string::npos) << entry.message;
        EXPECT_EQ(entry.context, c.file);
        // The rows reuse the names Mill and Bakery with different text. Unloading makes the next
        // load read the new file; an asset still held from the previous row would come back
        // without being checked again.
        Assets::UnloadAll();
    }
}

// The bad count sits two links away from the building: the building names a definition, which
// names the ruleset with the Output count of 0. The mill beside it uses the same kinds through a
// correct ruleset, to show that the damage stays with the bakery.
TEST_F(TransformerContentError, AnOutputCountOfZeroCostsOnlyItsBuildingAndTheSceneLoads) {
    content.Write("rules/Bakery.asset.json", Batch(Pair("kinds/K0", 2), Pair("kinds/K1", 0)));
    content.Write("rules/BakeryDefinition.asset.json",
                  R"({ "type": "MultipleConditionDefinition", "_ruleset": "rules/Bakery" })");
    content.Write("rules/Mill.asset.json",
                  R"({ "type": "StockpilerRuleset", "Input": "kinds/K0", "Output": "kinds/K1" })");
    content.Write("rules/MillDefinition.asset.json",
                  R"({ "type": "StockpilerDefinition", "_ruleset": "rules/Mill" })");
    content.Write("scenes/Town.scene.json", R"({ "objects": [
        { "name": "Bakery", "components": [ { "type": "PickableTransformerMultipleCondition",
                                              "_multipleConditionDefinition": "rules/BakeryDefinition" } ] },
        { "name": "Mill", "components": [ { "type": "PickableTransformerStockpiler",
                                            "_stockpilerDefinition": "rules/MillDefinition" } ] } ] })");
    Content::InstallPreparer();
    engine.Scenes().SetBuildList({{"Town", "scenes/Town.scene.json", {}}});
    // The capture starts before the load, because the ruleset's error is logged while its file is
    // being loaded.
    LogCapture log;
    engine.Scenes().LoadScene(0);
    for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
    ASSERT_NE(engine.Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Town");

    // The mill, left without its piles' points here, says so too; the bakery's entries are these two.
    std::vector<LogEntry> bakeryErrors;
    // The ruleset logs under the context "Bakery" and the building under "Bakery
    // (PickableTransformerMultipleCondition)", so the common prefix catches both and leaves out
    // the mill. An error logged under "BakeryDefinition" would match as well and break the count
    // of two.
    for (const LogEntry& e : log.Entries())
        if (e.level == LogLevel::Error && e.context.starts_with("Bakery")) bakeryErrors.push_back(e);
    ASSERT_EQ(bakeryErrors.size(), 2u) << "the ruleset as it loads, the building that uses it";
    const std::string& asset = bakeryErrors[0].message;
    for (const char* m : {"rules/Bakery.asset.json", "field 'Output.Count'", "must be at least 1, got 0"})
        EXPECT_NE(asset.find(m), std::string::npos) << asset;
    // The building's entry names its own definition file and the _ruleset field, then repeats the
    // Output.Count behind it, so the trail can be followed from the object in the scene to the
    // value to correct.
    const LogEntry& building = bakeryErrors[1];
    EXPECT_EQ(building.context, "Bakery (PickableTransformerMultipleCondition)");
    for (const char* m :
         {"rules/BakeryDefinition.asset.json", "field '_ruleset'", "Output.Count", "takes and makes nothing"})
        EXPECT_NE(building.message.find(m), std::string::npos) << building.message;

    auto* bakery = GameObject::Find("Bakery")->GetComponent<PickableTransformerMultipleCondition>();
    // Ten places match the largest number of input kinds a ruleset may have. The call fills the
    // array from the front and returns how many places it used.
    PickableDefinition* wanted[10] = {};
    // The input side of this ruleset, two of K0, is correct by itself. The building still asks for
    // nothing, or it would swallow items without ever making a product from them.
    EXPECT_EQ(bakery->GetRequiredPickableDefinition(wanted), 0) << "it takes nothing";
    EXPECT_EQ(bakery->ProductType(), nullptr);
    auto* mill = GameObject::Find("Mill")->GetComponent<PickableTransformerStockpiler>();
    // The scene gives the mill no point for its pile, so its own transform stands in for one
    // before it is asked what it needs.
    mill->SetStockpilePoint(mill->transform());
    ASSERT_EQ(mill->GetRequiredPickableDefinition(wanted), 1) << "its neighbour works";
    EXPECT_EQ(wanted[0], Assets::Load<PickableDefinition>("kinds/K0"));
}

}  // namespace
}  // namespace qv::test
