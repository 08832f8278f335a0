// What the 3D pass is given for an animated model: the swing turns the outermost swinging part about its
// own origin together with what it holds, and leaves the rest of the body alone.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/ModelRenderer.h"
#include "engine/render/ModelCache.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/TextureCache.h"

namespace qv::render {
namespace {

// Builds small animated scenes, steps them with Engine::Frame and checks the model matrices
// SceneCollector writes into a RenderFrame. One test assembles a body from MeshRenderer parts made
// by Part and reads their origins with Where; the other draws a loaded model and follows its feet
// with FootOf. Both collect a rest pose first, then set an Animator parameter and run more frames
// before collecting again, since the pose needs time to develop.
GameObject* Part(const char* name, GameObject* parent, const Vec3& at, bool mesh) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(at);
    if (mesh) go->AddComponent<MeshRenderer>();
    return go;
}

// Column 3 of a glm matrix is its translation, so this gives where the part's origin lands,
// whatever its rotation.
Vec3 Where(const DrawItem& item) {
    return Vec3(item.model[3]);
}

TEST(SceneCollector, ASwingTurnsTheArmWithTheToolInItsHandAboutTheShoulder) {
    Engine engine;
    GameObject* body = GameObject::Create("Worker");
    auto* animator = body->AddComponent<Animator>();
    // Work starts at -1, which is not the 4 the swing is listed under, so the first collect sees
    // the body at rest.
    animator->AddParameter({"Work", AnimatorParameterType::Int, 0.f, -1});
    animator->SetWorkSwings({{4, 80.f, {1.f, 0.f, 0.f}}});
    GameObject* chest = Part("Body", body, Vec3(0.f, 1.f, 0.f), true);
    GameObject* arm = Part("Arm Right", body, Vec3(0.5f, 1.2f, 0.f), true);
    // The hand has no mesh and so no draw item, which is why four parts give three items; it still
    // carries the arm's turn down to the axe head.
    GameObject* hand = Part("Hand", arm, Vec3(0.f, -0.6f, 0.f), false);
    Part("Axe Head", hand, Vec3(0.f, 0.f, 0.4f), true);
    (void)chest;

    TextureCache textures;
    SceneCollector collector(textures);
    RenderFrame rest, swung;
    engine.Frame(0.02f);
    collector.Collect(engine, rest);
    animator->SetInteger("Work", 4);
    for (int i = 0; i < 20; ++i) engine.Frame(0.02f);  // well into the swing
    ASSERT_GT(animator->CurrentPose().swingDegrees, 20.f);
    collector.Collect(engine, swung);
    // The checks below index the items in creation order: body, arm, axe head.
    ASSERT_EQ(rest.items.size(), 3u);
    ASSERT_EQ(swung.items.size(), 3u);

    const Vec3 shoulder(0.5f, 1.2f, 0.f);
    EXPECT_LT(glm::distance(Where(swung.items[0]), Where(rest.items[0])), 1e-5f) << "the body stays";
    EXPECT_LT(glm::distance(Where(swung.items[1]), shoulder), 1e-5f) << "the arm turns about its origin";
    const Vec3 headAtRest = Where(rest.items[2]), headSwung = Where(swung.items[2]);
    // At rest the head is (0, -0.6, 0.4) from the shoulder, about 0.72 away; a turn of 20 degrees
    // already moves it about 0.25.
    EXPECT_GT(glm::distance(headSwung, headAtRest), 0.1f) << "the tool in the hand moves with the arm";
    EXPECT_NEAR(glm::distance(headSwung, shoulder), glm::distance(headAtRest, shoulder), 1e-4f);
    EXPECT_NEAR(headSwung.x, headAtRest.x, 1e-4f) << "about the arm's x axis";
}

// Where a model part's foot is this frame: the piece of the named part, applied to a point below its joint.
Vec3 FootOf(const RenderFrame& frame, const LoadedModel& model, const char* part) {
    const int i = [&] {
        for (size_t p = 0; p < model.parts.size(); ++p)
            if (model.parts[p].name == part) return static_cast<int>(p);
        return -1;
    }();
    // ASSERT_GE needs a function returning void, so this one carries on after a failure and the
    // loop checks i again before indexing.
    EXPECT_GE(i, 0) << part;
    // Pieces are matched by address, so the model must come from the cache of the collector that
    // filled the frame.
    for (const DrawItem& item : frame.items)
        if (i >= 0 && item.piece == model.parts[static_cast<size_t>(i)].pieces.front().get())
            return Vec3(item.model * Vec4(0.f, -0.75f, 0.f, 1.f));
    ADD_FAILURE() << part << " is not drawn";
    return Vec3(0.f);
}

TEST(SceneCollector, AWalkingPersonStridesItsLegsOppositeWaysAndStandsStillAtRest) {
    Engine engine;
    GameObject* walker = GameObject::Create("Walker");
    auto* animator = walker->AddComponent<Animator>();
    animator->AddParameter({"Speed", AnimatorParameterType::Float, 0.f, 0});
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(walker->transform(), false);
    model->AddComponent<ModelRenderer>()->SetModel("models/Player.glb");

    TextureCache textures;
    textures.SetContentRoot(Content::Root());
    SceneCollector collector(textures);
    const LoadedModel* person = collector.Models().Get("models/Player.glb");
    ASSERT_NE(person, nullptr);
    RenderFrame frame;
    engine.Frame(0.02f);
    collector.Collect(engine, frame);
    EXPECT_NEAR(FootOf(frame, *person, "Leg Left").z, 0.f, 1e-4f);
    EXPECT_NEAR(FootOf(frame, *person, "Leg Right").z, 0.f, 1e-4f);

    animator->SetFloat("Speed", 1.f);
    float leftAhead = 0, rightAhead = 0;
    for (int i = 0; i < 40; ++i) {
        engine.Frame(0.02f);
        // The same frame is filled again each time; FootOf takes the first match, so this relies
        // on Collect replacing the earlier items.
        collector.Collect(engine, frame);
        const float left = FootOf(frame, *person, "Leg Left").z,
                    right = FootOf(frame, *person, "Leg Right").z;
        // The widest lead each way is kept over 0.8 seconds, as a single frame could catch the
        // legs passing each other.
        leftAhead = std::max(leftAhead, left - right);
        rightAhead = std::max(rightAhead, right - left);
    }
    EXPECT_GT(leftAhead, 0.4f) << "each foot in turn a stride ahead, not a shuffle";
    EXPECT_GT(rightAhead, 0.4f);
}

}  // namespace
}  // namespace qv::render
