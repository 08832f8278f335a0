// The overlay's write-back: a field edited live, written, and read back by a fresh load; the file differs
// from before in that field only. For assets, for components deep in a scene, for a prefab instance's
// own changes (kept in the scene, for that instance) and for what lies inside the prefab (kept in the
// prefab, for every instance).
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/SoundEffect.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Light.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tuning/FieldAccess.h"
#include "engine/tuning/TuningSession.h"
#include "tests/support/TempContent.h"

namespace qv {
namespace {

// The line comments, the "_layers" before "_volume" order and the absent "_maxVoices" are
// deliberate: a writer that re-serialised the whole asset would lose or move them, and the
// comparison with this text would show it.
const char* kChime = R"(// A chime.
{
  "type": "SoundEffect",
  "_layers": [ { "frequency": 988, "duration": 0.07 } ],   // one note
  "_volume": 0.4
}
)";

// Both crates share a name and just the first has a "_color", so a write aimed at the second must
// pick its entry by position and add a key. The lamp entry has no "components", so an override
// there has to create the list.
const char* kTown = R"({
  // The town: two crates and a lamp.
  "objects": [
    { "name": "Town",
      "children": [
        { "name": "Crate", "components": [ { "type": "MeshRenderer", "_shape": "Cube", "_color": [1, 0, 0, 1] } ] },
        { "name": "Crate", "components": [ { "type": "MeshRenderer", "_shape": "Cube" } ] }
      ] },
    { "id": "lamp", "prefab": "prefabs/Lamp", "transform": { "position": [4, 0, 0] } }
  ]
}
)";

const char* kLamp = R"({ "root": { "name": "Lamp", "components": [ { "type": "Light", "_intensity": 1 } ],
            "children": [ { "name": "Bulb", "components": [ { "type": "MeshRenderer", "_shape": "Sphere" } ] } ] } }
)";

// What changed from before to after: the differing middle of the new text.
std::string Changed(const std::string& before, const std::string& after) {
    // Length of the common start. For 988 changed to 1046.5 it stops before the first digit, as 9
    // and 1 differ.
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    // Length of the common end. Subtracting head from both limits keeps a repeated character from
    // being counted in both the start and the end: "aa" to "aaa" gives head 2, tail 0 and the
    // result "a".
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    // Text that was merely removed gives an empty result, the same as no change at all, so this
    // helper shows additions and replacements.
    return after.substr(head, after.size() - head - tail);
}

// Gives direct access to a registered field by path. T has to be the field's exact stored type,
// because the address comes back untyped and the cast checks nothing. Writing through the
// reference tells the session nothing, which is why the tests call Edited afterwards.
template <class T>
T& Field(Object& o, const FieldPath& path) {
    // The lookup goes by the object's runtime type, so a base reference still reaches the fields
    // of the derived class. fromObject then turns the base pointer into the address that the field
    // paths are resolved from.
    const TypeInfo* type = TypeRegistry::Find(typeid(o));
    const FieldAccess at = FieldAccess::Resolve(*type, type->fromObject(&o), path);
    EXPECT_TRUE(at) << path.Text();
    return *static_cast<T*>(at.address);
}

// Makes a path of one key. Deeper paths are built by chaining on the result, as in
// Index(0).Key("frequency").
FieldPath Key(const char* key) {
    FieldPath p;
    p.Key(key);
    return p;
}

// The files belong to the fixture and outlive the engines that the tests create in inner scopes. A
// second engine therefore reads what the first one's session wrote, with no loaded object carried
// over.
class WriteBackTest : public ::testing::Test {
  protected:
    WriteBackTest() {
        content.Write("assets/Chime.asset.json", kChime);
        content.Write("scenes/Town.scene.json", kTown);
        content.Write("prefabs/Lamp.prefab.json", kLamp);
    }
    // The file must exist, since the result is dereferenced unchecked; the tests read just the
    // files that the constructor wrote.
    std::string Read(const char* file) const { return *file::ReadAll(Content::PathOf(file)); }
    // Lists the scene by its file with an empty build function, so the objects come from the JSON
    // on disk. Each new engine needs this call again.
    static void Town(Engine& engine) {
        Content::InstallPreparer();
        engine.Scenes().SetBuildList({{"Town", "scenes/Town.scene.json", {}}});
        engine.Scenes().LoadScene("Town");
    }
    // Goes by child index because a search by name could not tell the two crates apart.
    static MeshRenderer* Crate(int which) {
        return GameObject::Find("Town")
            ->transform()
            ->GetChild(which)
            ->gameObject()
            ->GetComponent<MeshRenderer>();
    }

    test::TempContent content;
    TuningSession session;
};

TEST_F(WriteBackTest, AnEditedAssetFieldIsTheOnlyChangeAndReadsBack) {
    {
        Engine engine;
        auto* chime = Assets::Load<SoundEffect>("assets/Chime");
        FieldPath frequency = Key("_layers");
        frequency.Index(0).Key("frequency");
        // 1046.5 is exact in binary, so its shortest decimal text is known and the file can be
        // compared as a string.
        Field<float>(*chime, frequency) = 1046.5f;
        session.Edited(*chime, frequency);
        std::string report;
        ASSERT_TRUE(session.Write(*chime, &report)) << report;
        EXPECT_EQ(Changed(kChime, Read("assets/Chime.asset.json")), "1046.5");
        // A successful write clears the pending edits; the next report would otherwise count three
        // fields instead of two.
        EXPECT_FALSE(session.HasEdits(*chime)) << "written";

        // A new baseline is needed, as the file already differs from kChime by the frequency.
        const std::string before = Read("assets/Chime.asset.json");
        Field<float>(*chime, Key("_volume")) = 0.55f;
        Field<int32_t>(*chime, Key("_maxVoices")) = 5;  // left out of the file until now
        session.Edited(*chime, Key("_volume"));
        session.Edited(*chime, Key("_maxVoices"));
        ASSERT_TRUE(session.Write(*chime, &report)) << report;
        EXPECT_EQ(report, "wrote 2 fields to assets/Chime.asset.json");
        // 0.4 and 0.55 share "0.", so the difference starts at "55". It runs on through the new
        // key, which is appended after the last existing one.
        EXPECT_EQ(Changed(before, Read("assets/Chime.asset.json")), "55,\n  \"_maxVoices\": 5");
    }
    Engine fresh;
    auto* chime = Assets::Load<SoundEffect>("assets/Chime");
    EXPECT_FLOAT_EQ(chime->Layers()[0].frequency, 1046.5f);
    EXPECT_FLOAT_EQ(chime->Volume(), 0.55f);
    EXPECT_EQ(chime->MaxVoices(), 5);
}

TEST_F(WriteBackTest, AComponentDeepInTheSceneIsWrittenInItsOwnEntry) {
    {
        Engine engine;
        Town(engine);
        MeshRenderer* second = Crate(1);
        ASSERT_NE(second, nullptr);
        Field<Vec4>(*second, Key("_color")) = Vec4(0.5f, 0.25f, 1.f, 1.f);
        session.Edited(*second, Key("_color"));
        std::string report;
        ASSERT_TRUE(session.Write(*second, &report)) << report;
        // The existing keys of the second crate stay as they were, and the new one follows
        // "_shape" on the same line.
        EXPECT_EQ(Changed(kTown, Read("scenes/Town.scene.json")), ", \"_color\": [0.5, 0.25, 1, 1]");
    }
    Engine fresh;
    Town(fresh);
    EXPECT_EQ(Crate(1)->Color(), Vec4(0.5f, 0.25f, 1.f, 1.f));
    EXPECT_EQ(Crate(0)->Color(), Vec4(1.f, 0.f, 0.f, 1.f)) << "its namesake keeps its own";
}

TEST_F(WriteBackTest, AnInstanceKeepsItsOwnChangesInTheSceneAndThePrefabsPartsGoToThePrefab) {
    {
        Engine engine;
        Town(engine);
        // The light sits on the prefab's root, which the scene entry stands for, so its edit can
        // be kept there as an override.
        auto* light = GameObject::Find("Lamp")->GetComponent<Light>();
        Field<float>(*light, Key("_intensity")) = 2.5f;
        session.Edited(*light, Key("_intensity"));
        std::string report;
        ASSERT_TRUE(session.Write(*light, &report)) << report;
        EXPECT_EQ(report, "wrote 1 field to this instance of prefabs/Lamp");
        EXPECT_EQ(Changed(kTown, Read("scenes/Town.scene.json")),
                  ", \"components\": [ { \"type\": \"Light\", \"_intensity\": 2.5 } ]");
        // The prefab must stay identical to the byte, or other lamps would take this instance's
        // intensity.
        EXPECT_EQ(Read("prefabs/Lamp.prefab.json"), kLamp);

        // Bulb is a child inside the prefab with no entry of its own in the scene, so its edit
        // goes to the prefab file.
        auto* bulb =
            GameObject::Find("Lamp")->transform()->Find("Bulb")->gameObject()->GetComponent<MeshRenderer>();
        Field<bool>(*bulb, Key("_castShadows")) = false;
        session.Edited(*bulb, Key("_castShadows"));
        ASSERT_TRUE(session.Write(*bulb, &report)) << report;
        EXPECT_EQ(report, "wrote 1 field to every instance of prefabs/Lamp.prefab.json");
        EXPECT_EQ(Changed(kLamp, Read("prefabs/Lamp.prefab.json")), ", \"_castShadows\": false");

        // Something made while the game runs is in no file.
        GameObject* made = GameObject::Create("Spark");
        auto* spark = made->AddComponent<MeshRenderer>();
        // Marking the field as edited gives Write something to do, so the refusal comes from the
        // object having no file and not from an empty list of edits.
        session.Edited(*spark, Key("_castShadows"));
        EXPECT_FALSE(session.Write(*spark, &report));
        EXPECT_NE(report.find("made while the game runs"), std::string::npos) << report;
    }
    Engine fresh;
    Town(fresh);
    // The scene's 2.5 has to win over the 1 that is still in the prefab file.
    EXPECT_FLOAT_EQ(GameObject::Find("Lamp")->GetComponent<Light>()->Intensity(), 2.5f);
    EXPECT_FALSE(GameObject::Find("Lamp")
                     ->transform()
                     ->Find("Bulb")
                     ->gameObject()
                     ->GetComponent<MeshRenderer>()
                     ->CastShadows());
}

}  // namespace
}  // namespace qv
