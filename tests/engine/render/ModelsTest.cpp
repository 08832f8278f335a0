// Models: the glTF reader on small hand-made files (what it keeps, what it refuses), how parts fold for
// drawing, and every model the game ships (it loads, its size is sane, its materials are the palette's,
// every model a prefab or scene names exists).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Content.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/ModelCache.h"

namespace qv::render {
namespace {

// Writes the low byte first whatever the host's byte order, as glTF requires: 0x01020304 becomes
// 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A binary glTF file from its JSON and its one binary chunk.
std::vector<uint8_t> Glb(std::string json, const std::vector<uint8_t>& bin) {
    while (json.size() % 4) json += ' ';
    // Chunks must be a multiple of four bytes long. The JSON was padded with spaces, which keep it
    // valid; the binary gets zeros, so Triangle's 42 bytes become 44.
    std::vector<uint8_t> chunk(bin);
    while (chunk.size() % 4) chunk.push_back(0);
    std::vector<uint8_t> out;
    Put32(out, 0x46546C67);
    Put32(out, 2);
    // The length of the whole file: 12 bytes for the three header words, then 8 bytes of length
    // and type before each of the two padded chunks.
    Put32(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + chunk.size()));
    Put32(out, static_cast<uint32_t>(json.size()));
    Put32(out, 0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    Put32(out, static_cast<uint32_t>(chunk.size()));
    Put32(out, 0x004E4942);
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

void PutFloats(std::vector<uint8_t>& out, std::initializer_list<float> values) {
    for (float f : values) {
        uint32_t bits;
        // Copies the bit pattern, since a cast would convert the value: 1.0f has to be stored as
        // 00 00 80 3F, not as the integer 1.
        std::memcpy(&bits, &f, 4);
        Put32(out, bits);
    }
}

// One triangle (no normals, no colours) on a child node moved by (1, 2, 3) under a root turned by
// nothing, with a material of base colour (0.5, 0.25, 1, 1).
std::vector<uint8_t> Triangle(const std::string& indicesJson = R"("indices":1,)") {
    std::vector<uint8_t> bin;
    PutFloats(bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    // Indices are 16-bit, low byte first; the high byte can be a plain zero because the values
    // stay below 256.
    for (uint16_t i : {0, 1, 2}) {
        bin.push_back(static_cast<uint8_t>(i));
        bin.push_back(0);
    }
    // The byte ranges must match what was pushed above: 9 floats make 36 bytes, then 3 indices
    // make 6 bytes from offset 36. The buffer's 44 is the length after Glb pads the 42.
    // indicesJson is spliced in just before "material", so it has to end in a comma or be empty.
    const std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
      "nodes":[{"name":"Root","children":[1]},{"name":"Arm Left","translation":[1,2,3],"mesh":0}],
      "meshes":[{"primitives":[{"attributes":{"POSITION":0},)" +
                             indicesJson + R"("material":0}]}],
      "materials":[{"name":"Paint","pbrMetallicRoughness":{"baseColorFactor":[0.5,0.25,1,1]}}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
                   {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
      "buffers":[{"byteLength":44}]})";
    return Glb(json, bin);
}

TEST(GltfLoader, ReadsTheHierarchyMaterialsAndFillsInWhatIsMissing) {
    const std::vector<uint8_t> file = Triangle();
    ModelData model;
    std::string error;
    ASSERT_TRUE(LoadGlbFromMemory(file.data(), file.size(), model, &error)) << error;
    ASSERT_EQ(model.parts.size(), 2u);
    EXPECT_EQ(model.parts[0].name, "Root");
    EXPECT_EQ(model.parts[1].name, "Arm Left");
    EXPECT_EQ(model.parts[1].parent, 0);
    // Column 3 of a GLM matrix is its translation; the root has none, so the arm's rest place
    // equals its own offset.
    EXPECT_EQ(Vec3(model.parts[1].rest[3]), Vec3(1, 2, 3));
    ASSERT_EQ(model.parts[1].primitives.size(), 1u);
    const MeshData& mesh = model.parts[1].primitives[0].mesh;
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2}));
    // The file has no normals, so this one follows from the winding: (1,0,0) cross (0,1,0) is
    // (0,0,1).
    EXPECT_EQ(mesh.vertices[0].normal, Vec3(0, 0, 1)) << "the face's own normal";
    EXPECT_EQ(mesh.vertices[2].color, Vec4(1.f)) << "white without colours";
    ASSERT_EQ(model.materials.size(), 1u);
    EXPECT_EQ(model.materials[0].name, "Paint");
    EXPECT_EQ(model.materials[0].baseColor, Vec4(0.5f, 0.25f, 1.f, 1.f));
    // The raw positions run from (0,0,0) to (1,1,0); the node's offset of (1,2,3) moves them to
    // (1,2,3) and (2,3,3).
    EXPECT_EQ(model.boundsMin, Vec3(1, 2, 3)) << "bounds are in the model's space";
    EXPECT_EQ(model.boundsMax, Vec3(2, 3, 3));
}

TEST(GltfLoader, RefusesWhatIsNotAModelWithAReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated = Triangle();
    // Cuts into the binary chunk at the end of the file: 24 of its 44 bytes remain, while the
    // header and the chunk still announce the full lengths.
    truncated.resize(truncated.size() - 20);
    const std::vector<Case> cases = {
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"a truncated file", truncated},
        {"indices past the vertices", Triangle(R"("indices":0,)")},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        ModelData model;
        std::string error;
        EXPECT_FALSE(LoadGlbFromMemory(c.bytes.data(), c.bytes.size(), model, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    ModelData model;
    std::string error;
    // A file that cannot be opened has to give a reason too, just like bytes that cannot be read.
    EXPECT_FALSE(LoadGlb("/nonexistent/model.glb", model, &error));
    EXPECT_FALSE(error.empty());
}

TEST(ModelFolding, KeepsMovingPartsAndBakesTheRestWithTheirColours) {
    ModelData data;
    // One vertex and one degenerate triangle, so the vertex count of a folded piece equals the
    // number of primitives merged into it.
    MeshData quad;
    quad.AddVertex({0, 0, 0}, {0, 1, 0}, {0, 0});
    quad.AddTriangle(0, 0, 0);
    data.materials = {{"Red", Vec4(1, 0, 0, 1)}, {"Glass", Vec4(1, 1, 1, 0.5f), -1, true}};
    // Adds a part at an offset from its parent, with one copy of the quad for each material. A
    // parent is an index into data.parts, so the order of the calls below matters: Person is 0,
    // Body 1, Head 2 and Leg Left 3.
    auto part = [&](const char* name, int parent, const Vec3& at, std::vector<int> materials) {
        ModelPart p;
        p.name = name;
        p.parent = parent;
        p.local = glm::translate(Mat4(1.f), at);
        for (int m : materials) p.primitives.push_back({quad, m});
        data.parts.push_back(p);
    };
    part("Person", -1, {0, 0, 0}, {});
    part("Body", 0, {0, 1, 0}, {0, 1});
    part("Head", 1, {0, 0.5f, 0}, {0});
    part("Leg Left", 0, {-0.1f, 0.8f, 0}, {0});
    part("Boot", 3, {0, -0.8f, 0}, {0});
    const LoadedModel model = Fold(data);
    ASSERT_EQ(model.parts.size(), 2u) << "the root and the leg move; body, head and boot do not";
    EXPECT_EQ(model.parts[1].name, "Leg Left");
    EXPECT_EQ(model.parts[1].role, PartRole::LegA);
    ASSERT_EQ(model.parts[0].pieces.size(), 2u) << "opaque colours share a piece, glass is its own";
    // Holds the red quads of body and head, in that order. The head's vertex lies at 1 + 0.5 =
    // 1.5, both offsets added up from the root.
    const ModelPiece& shared = *model.parts[0].pieces[0];
    ASSERT_EQ(shared.mesh.vertices.size(), 2u);
    EXPECT_EQ(shared.mesh.vertices[1].position, Vec3(0, 1.5f, 0)) << "the head's place baked in";
    EXPECT_EQ(shared.mesh.vertices[0].color, Vec4(1, 0, 0, 1)) << "the material's colour baked in";
    EXPECT_EQ(model.parts[0].pieces[1]->color, Vec4(1, 1, 1, 0.5f));
    ASSERT_EQ(model.parts[1].pieces.size(), 1u);
    // The leg's own quad and the boot's. The leg keeps its own place, so its 0.8 is not baked in
    // and the boot stays at -0.8 from it.
    ASSERT_EQ(model.parts[1].pieces[0]->mesh.vertices.size(), 2u);
    EXPECT_EQ(model.parts[1].pieces[0]->mesh.vertices[1].position, Vec3(0, -0.8f, 0))
        << "the boot, from the hip";
}

std::string ModelsFolder() {
    return (std::filesystem::path(Content::Root()) / "models").string();
}

TEST(ShippedModels, EachLoadsWithSaneBoundsAndNamedMaterials) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ModelsFolder())) {
        // Other files may lie beside the models; they are neither loaded nor counted.
        if (entry.path().extension() != ".glb") continue;
        ++count;
        const std::string name = entry.path().stem().string();
        ModelData model;
        std::string error;
        ASSERT_TRUE(LoadGlb(entry.path().string(), model, &error)) << name << ": " << error;
        // The lower limits catch a model that is flat or collapsed along one axis, the upper one a
        // model exported at the wrong scale.
        const Vec3 size = model.boundsMax - model.boundsMin;
        EXPECT_GT(size.x, 0.05f) << name;
        EXPECT_GT(size.y, 0.05f) << name;
        EXPECT_GT(size.z, 0.05f) << name;
        EXPECT_LT(std::max({size.x, size.y, size.z}), 20.f) << name << " is larger than a building";
        EXPECT_FALSE(model.materials.empty()) << name;
        for (const ModelMaterial& m : model.materials) {
            EXPECT_FALSE(m.name.empty()) << name;
            for (int i = 0; i < 4; ++i) {
                EXPECT_GE(m.baseColor[i], 0.f) << name << " " << m.name;
                EXPECT_LE(m.baseColor[i], 1.f) << name << " " << m.name;
            }
        }
        // Counted over the whole model, while the volume below starts again for each part.
        size_t triangles = 0;
        for (const ModelPart& p : model.parts) {
            // Faces wound outwards enclose a positive volume; a shape built inside out shows its
            // inside (the camera-facing faces are culled).
            double volume = 0;
            for (const ModelPrimitive& prim : p.primitives) {
                triangles += prim.mesh.indices.size() / 3;
                EXPECT_GE(prim.material, 0) << name << " " << p.name << " has no material";
                const auto& v = prim.mesh.vertices;
                const auto& ix = prim.mesh.indices;
                // Each triangle adds six times the signed volume of the tetrahedron it spans with
                // the origin: (1,0,0), (0,1,0), (0,0,1) adds 1 for a volume of 1/6. Only the sign
                // of the sum is used, so nothing is divided. On a closed surface the sum does not
                // depend on where the origin lies, so part-local positions will do. Writing t + 2
                // < size also copes with an empty index list, where size - 2 would wrap around.
                for (size_t t = 0; t + 2 < ix.size(); t += 3)
                    volume +=
                        glm::dot(v[ix[t]].position, glm::cross(v[ix[t + 1]].position, v[ix[t + 2]].position));
            }
            // A part without geometry only groups or places its children; its volume is 0 and
            // would fail the check.
            if (!p.primitives.empty()) {
                EXPECT_GT(volume, 0.0) << name << " " << p.name << " is inside out";
            }
        }
        EXPECT_GT(triangles, 0u) << name;
        EXPECT_LT(triangles, 5000u) << name << " is not low-poly";
    }
    // Without this, a folder with no models in it would pass, since the loop would check nothing.
    EXPECT_GE(count, 5);
}

// People stand on their feet, about as tall as their colliders, with the limbs the pose moves; riders
// sit (their legs do not stride) and horses walk on four legs.
TEST(ShippedModels, PeopleHaveTheirLimbsAtTheJoints) {
    for (const char* name : {"Player", "Worker", "Soldier", "Raider"}) {
        ModelData model;
        std::string error;
        ASSERT_TRUE(LoadGlb(ModelsFolder() + "/" + name + ".glb", model, &error)) << name << ": " << error;
        EXPECT_NEAR(model.boundsMin.y, 0.f, 1e-4f) << name << " stands on the ground";
        EXPECT_GT(model.boundsMax.y, 1.6f) << name;
        EXPECT_LT(model.boundsMax.y, 2.3f) << name;
        for (const char* limb : {"Leg Left", "Leg Right", "Arm Left", "Arm Right"}) {
            const int i = model.FindPart(limb);
            // Stops here on a missing limb, because the negative index would turn into a huge one
            // in the cast below.
            ASSERT_GE(i, 0) << name << " has no " << limb;
            const Vec3 joint(model.parts[static_cast<size_t>(i)].rest[3]);
            EXPECT_GT(joint.y, 0.7f) << name << " " << limb << " hangs from above the knee";
            // Ties the file's part names to the roles: a limb whose name has no role would be
            // baked into its parent and never move.
            EXPECT_NE(RoleOf(limb), PartRole::None);
        }
        const LoadedModel folded = Fold(model);
        // More than five means a further part has a name that counts as moving; fewer means a limb
        // was folded away.
        EXPECT_EQ(folded.parts.size(), 5u) << name << ": root and four limbs";
    }
    for (const char* name : {"Knight", "Rider"}) {
        ModelData model;
        std::string error;
        ASSERT_TRUE(LoadGlb(ModelsFolder() + "/" + name + ".glb", model, &error)) << name << ": " << error;
        const LoadedModel folded = Fold(model);
        // Legs that kept a moving role would show up here as extra parts.
        ASSERT_EQ(folded.parts.size(), 3u) << name << ": root and two arms";
        EXPECT_GT(model.boundsMin.y, 0.3f) << name << " sits up on a horse";
    }
    for (const char* name : {"HorseWhite", "HorseBrown"}) {
        ModelData model;
        std::string error;
        ASSERT_TRUE(LoadGlb(ModelsFolder() + "/" + name + ".glb", model, &error)) << name << ": " << error;
        int legs = 0;
        // Each comparison adds 1 when either leg role matches, so both kinds count towards the
        // four.
        for (const LoadedPart& part : Fold(model).parts)
            legs += part.role == PartRole::LegA || part.role == PartRole::LegB;
        EXPECT_EQ(legs, 4) << name;
        EXPECT_NEAR(model.boundsMin.y, 0.f, 1e-4f) << name;
    }
}

TEST(ShippedModels, EveryModelThatContentNamesExists) {
    // Group 1 is the name without its quotes: "_model": "Knight" gives Knight. The + needs at
    // least one character, so an empty name is passed over.
    const std::regex named("\"_model\"\\s*:\\s*\"([^\"]+)\"");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Content::Root())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterator points into this string, so it must be a named variable that outlives
        // the loop; iterating over text.str() directly would leave it dangling.
        const std::string s = text.str();
        for (auto it = std::sregex_iterator(s.begin(), s.end(), named); it != std::sregex_iterator(); ++it)
            names.insert((*it)[1].str());
    }
    // Guards against a pass with nothing checked, for instance after the "_model" key is renamed
    // in the content.
    EXPECT_FALSE(names.empty());
    ModelCache cache;
    // The same root that was scanned, so names and models come from one content folder.
    cache.SetContentRoot(Content::Root());
    for (const std::string& name : names) EXPECT_NE(cache.Get(name), nullptr) << name;
}

}  // namespace
}  // namespace qv::render
