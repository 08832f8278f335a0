/*
 * Feeds the loader broken content files and checks that a failed load says what is wrong and
 * where, and leaves the running game as it was. Most cases are rows of a table: a row holds a
 * scene's text and the fragments its error must contain, and one shared test body writes that text
 * among fixed helper files, loads it and searches the logged message. The remaining tests cover
 * the other ways an error comes out: on the operation of an asynchronous load, and as an exception
 * from a direct asset load. Files are written before the engine is created, and scene loads also
 * need the preparer installed first.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/Fixtures.h"
#include "tests/engine/content/Pump.h"
#include "tests/support/TempContent.h"

namespace qv::test {
namespace {

// A good scene around one component whose fields come from the case, plus a plain object and a good asset.
std::string SceneWith(const std::string& probeFields) {
    // The text is cut inside the Probe's braces so that the fields can be spliced in, with a comma
    // only when there are some: "_count": 1.5 gives { "type": "Probe", "_count": 1.5 }. The id
    // "plain" belongs to an object without a Probe, for references that resolve but lead to the
    // wrong kind of object; "holder" is the Probe's own object.
    return R"({
  // comments are allowed in content files
  "objects": [
    { "id": "plain", "name": "Plain" },
    { "id": "holder", "name": "Holder",
      "components": [ { "type": "Probe")" +
           (probeFields.empty() ? "" : ", " + probeFields) + R"( } ] }
  ]
})";
}

struct ErrorCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    std::string scene;                 // the scene file's text
    std::vector<std::string> mention;  // what the one error must name
};

class ContentErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ContentErrors, FailTheLoadWithOneErrorNamingFileObjectAndField) {
    TempContent content;
    // The helper files are written for every row, though two of them are broken: BadField has a
    // key that Gauge lacks, and NoGuid leaves out a required one. As each row allows exactly one
    // error, a broken file that the scene does not refer to must stay unreported.
    content.Write("data/Good.asset.json", R"({ "type": "Gauge", "_guid": "g1" })");
    content.Write("data/BadField.asset.json", R"({ "type": "Gauge", "_guid": "g2", "_colour": 3 })");
    content.Write("data/NoGuid.asset.json", R"({ "type": "Gauge", "_initial": 3 })");
    content.Write("prefabs/Thing.prefab.json", R"({ "root": { "name": "Thing" } })");
    content.Write("scenes/Case.scene.json", GetParam().scene);
    Engine engine;
    Content::InstallPreparer();
    engine.Scenes().SetBuildList({{"Case", "scenes/Case.scene.json", {}}});
    // Something has to be running already, or the checks at the end could not tell a load that was
    // refused from one that replaced the scene.
    Scene* before = engine.Scenes().CreateScene("Before");
    GameObject* keeper = GameObject::Create("Keeper", before);

    // Capturing starts after the setup, so the count below is about the load alone.
    LogCapture log;
    engine.Scenes().LoadScene(0);
    // The frame lets anything the load put off happen before the checks.
    engine.Frame(0.02f);

    // This has to be an ASSERT: without an entry, front() on the next line would be undefined.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u) << GetParam().name;
    const std::string& message = log.Entries().front().message;
    // The fragments may stand anywhere in the message and in any order, so its wording can change
    // around them.
    for (const std::string& m : GetParam().mention) EXPECT_NE(message.find(m), std::string::npos) << message;
    // Checked before activation: the current scene stays.
    EXPECT_EQ(engine.Scenes().GetActiveScene(), before);
    // Comparing pointers shows that it is the same object, not a new one of the same name.
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    // Nothing of the failed scene may be left behind, not even the objects that were fine.
    EXPECT_EQ(GameObject::Find("Holder"), nullptr);
}

// The path as the build list spells it, which is also how errors must name the file.
const std::string kScene = "scenes/Case.scene.json";

// One root with children nested `levels` deep.
std::string Nested(int levels) {
    // The first loop opens an object and its list of children per level, the second closes them in
    // pairs. Nested(2) is one root N with one child N, whose own list is empty. Building the text
    // in loops keeps the depth off this function's own stack.
    std::string objects;
    for (int i = 0; i < levels; ++i) objects += R"({ "name": "N", "children": [ )";
    for (int i = 0; i < levels; ++i) objects += " ] }";
    return R"({ "objects": [ )" + objects + " ] }";
}

// Indices in the expected paths count from zero: in "structField" the first layout is valid, so
// the error must point at '_layouts[1].depth'. Rows about a faulty asset file expect that file to
// be named, since the mistake is there and not in the scene that refers to it. The function at the
// end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentErrors,
    ::testing::Values(
        // Deep enough to overflow the stack of a recursive walk.
        ErrorCase{
            "nestedTooDeep", Nested(10000), {kScene, "a child of 'N/N/N", "nested more than 64 levels deep"}},
        ErrorCase{"malformed",
                  "{ // fine\n \"objects\": [ { \"name\": \"A\", } ] }",
                  {kScene, "malformed JSON", "line 2"}},
        // The JSON library reports this as out of range rather than as a parse error.
        ErrorCase{"numberOverflow", SceneWith(R"("_count": 2e2222)"), {kScene, "malformed JSON", "overflow"}},
        ErrorCase{"unknownComponent",
                  R"({ "objects": [ { "name": "Holder", "components": [ { "type": "Blaster" } ] } ] })",
                  {kScene, "object 'Holder'", "components[0].type", "Blaster"}},
        ErrorCase{"unknownField",
                  SceneWith(R"("_colour": 1)"),
                  {kScene, "object 'Holder'", "component Probe", "'_colour'", "unknown field"}},
        ErrorCase{"unknownObjectKey",
                  R"({ "objects": [ { "name": "Holder", "actve": false } ] })",
                  {kScene, "object 'Holder'", "'actve'"}},
        ErrorCase{
            "wrongInt", SceneWith(R"("_count": "three")"), {kScene, "Holder", "'_count'", "an integer"}},
        ErrorCase{"fractionForInt", SceneWith(R"("_count": 1.5)"), {kScene, "'_count'", "an integer"}},
        ErrorCase{"wrongBool", SceneWith(R"("_flag": 1)"), {kScene, "'_flag'", "a boolean"}},
        ErrorCase{"shortVector", SceneWith(R"("_offset": [1, 2])"), {kScene, "'_offset'", "[x, y, z]"}},
        ErrorCase{"badEnum", SceneWith(R"("_mood": "Sleepy")"), {kScene, "'_mood'", "Sleepy", "Calm, Angry"}},
        ErrorCase{"listElement", SceneWith(R"("_numbers": [1, "x"])"), {kScene, "'_numbers[1]'"}},
        ErrorCase{"structField",
                  SceneWith(R"("_layouts": [ { "rows": 2 }, { "depth": 1 } ])"),
                  {kScene, "'_layouts[1].depth'", "unknown field"}},
        ErrorCase{
            "danglingId", SceneWith(R"("_partner": "ghost")"), {kScene, "Holder", "'_partner'", "ghost"}},
        ErrorCase{"missingComponent",
                  SceneWith(R"("_partner": "plain")"),
                  {kScene, "Holder", "'_partner'", "object 'Plain'", "has no Probe"}},
        ErrorCase{"duplicateId",
                  R"({ "objects": [ { "id": "a", "name": "X" }, { "id": "a", "name": "Y" } ] })",
                  {kScene, "object 'Y'", "'id'", "duplicate"}},
        ErrorCase{"danglingAsset",
                  SceneWith(R"("_gauge": "asset:data/Missing")"),
                  {kScene, "Holder", "'_gauge'", "data/Missing"}},
        ErrorCase{"wrongAssetType",
                  SceneWith(R"("_fancy": "data/Good")"),
                  {kScene, "Holder", "'_fancy'", "is a Gauge, not a FancyGauge"}},
        ErrorCase{"badAssetFile",
                  SceneWith(R"("_gauge": "data/BadField")"),
                  {"data/BadField.asset.json", "asset 'BadField'", "'_colour'"}},
        ErrorCase{"requiredAssetField",
                  SceneWith(R"("_gauge": "data/NoGuid")"),
                  {"data/NoGuid.asset.json", "'_guid'", "required"}},
        ErrorCase{"danglingPrefab",
                  SceneWith(R"("_prefab": "prefabs/Nothing")"),
                  {kScene, "'_prefab'", "prefabs/Nothing"}},
        ErrorCase{"prefabWithoutComponent",
                  SceneWith(R"("_probePrefab": "prefabs/Thing")"),
                  {kScene, "'_probePrefab'", "has no Probe"}},
        ErrorCase{
            "unknownMethod",
            SceneWith(R"("_onDone": [ { "target": "holder", "component": "Probe", "method": "Explode" } ])"),
            {kScene, "Holder", "'_onDone[0].method'", "Probe.Explode"}},
        ErrorCase{
            "unknownTarget",
            SceneWith(R"("_onDone": [ { "target": "nobody", "component": "Probe", "method": "Poke" } ])"),
            {kScene, "'_onDone[0].target'", "nobody"}},
        ErrorCase{
            "targetWithoutComponent",
            SceneWith(R"("_onDone": [ { "target": "plain", "component": "Probe", "method": "Poke" } ])"),
            {kScene, "'_onDone[0].target'", "has no Probe"}},
        ErrorCase{
            "missingArgument",
            SceneWith(
                R"("_onDone": [ { "target": "holder", "component": "Probe", "method": "AddAmount" } ])"),
            {kScene, "'_onDone[0].argument'", "an int"}},
        ErrorCase{"wrongArgument",
                  SceneWith(R"("_onDone": [ { "target": "holder", "component": "Probe",
                                                             "method": "AddAmount", "argument": "five" } ])"),
                  {kScene, "'_onDone[0].argument'", "an integer"}},
        ErrorCase{"survivingChild",
                  R"({ "objects": [ { "name": "P", "children": [ { "name": "C",
                                        "dontDestroyOnLoad": true } ] } ] })",
                  {kScene, "object 'P/C'", "dontDestroyOnLoad"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentErrorsAsync, AreReportedOnTheOperation) {
    TempContent content;
    // A boolean where _count takes an integer.
    content.Write("scenes/Case.scene.json", SceneWith(R"("_count": true)"));
    Engine engine;
    Content::InstallPreparer();
    engine.Scenes().SetBuildList({{"Case", "scenes/Case.scene.json", {}}});
    LogCapture log;
    auto op = engine.Scenes().LoadSceneAsync(0);
    // The loader works on its own thread, so frames are run until the operation ends. A failed
    // load must still count as done, or this would time out.
    ASSERT_TRUE(PumpUntil(engine, [&] { return op->IsDone(); }));
    EXPECT_NE(op->Error().find("'_count'"), std::string::npos) << op->Error();
    // The error is both kept on the operation and logged, but logged only once.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(GameObject::Find("Holder"), nullptr);
}

TEST(ContentErrorsDirect, AssetLoadsThrowContentErrorWithTheParts) {
    TempContent content;
    // The _guid is given so that the list in place of an integer is the only mistake.
    content.Write("data/Bad.asset.json", R"({ "type": "Gauge", "_guid": "x", "_initial": [1] })");
    content.Write("data/Odd.asset.json", R"({ "type": "Kettle" })");
    Engine engine;
    try {
        Assets::Load("data/Bad");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        // The parts come separately, so they are compared whole: the file has its full ending
        // although Load was given "data/Bad", and the field stands without the quotes it has in
        // messages.
        EXPECT_EQ(e.File(), "data/Bad.asset.json");
        EXPECT_EQ(e.ObjectName(), "asset 'Bad' (Gauge)");
        EXPECT_EQ(e.Field(), "_initial");
    }
    // Here the file exists but names an unknown type; in the next check there is no file at all.
    EXPECT_THROW(Assets::Load("data/Odd"), ContentError);
    EXPECT_THROW(Assets::Load("data/Absent"), ContentError);
    // A failed asset must not stay registered, or a later load could be handed the half-read
    // object.
    EXPECT_FALSE(Assets::IsLoaded("data/Bad"));
}

}  // namespace
}  // namespace qv::test
