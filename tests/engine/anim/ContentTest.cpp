/*
 * Loads a prefab whose Animator is described wholly in JSON, instantiates it and checks that its
 * parameters, defaults and pose settings take effect in the running pose.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "tests/support/TempContent.h"

using namespace qv;

TEST(AnimatorContent, ParametersAndPoseSettingsAreAuthoredInPrefabs) {
    Engine engine;
    test::TempContent content;
    content.Write("prefabs/Soldier.prefab.json", R"({ "root": { "name": "Soldier", "components": [
        { "type": "Animator", "_speedParameter": "speed", "_deadParameter": "dead", "_attackParameter": "attack",
          "_fullSpeed": 3, "_deathSeconds": 0.2,
          "_parameters": [ { "name": "speed", "type": "Float" },
                           { "name": "dead", "type": "Bool" },
                           { "name": "attack", "type": "Trigger" },
                           { "name": "team", "type": "Int", "defaultInt": 1 } ] } ] } })");
    GameObject* soldier = Assets::LoadPrefab("prefabs/Soldier")->Instantiate();
    auto* animator = soldier->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Parameters().size(), 4u);
    EXPECT_EQ(animator->GetInteger("team"), 1);
    // The greatest lean is 10 degrees, so 1.5 / 3 of it gives the 5 expected below.
    animator->SetFloat("speed", 1.5f);  // half of the full speed
    engine.Frame(0.02f);
    EXPECT_NEAR(animator->CurrentPose().leanDegrees, 5.f, 1e-4f);
    animator->SetBool("dead", true);
    // Ten frames of 0.02 s just fill _deathSeconds, so the blend reaches 1 on the last of them; a
    // longer authored time would leave it short.
    engine.RunFrames(10, 0.02f);  // 0.2 s
    EXPECT_FLOAT_EQ(animator->CurrentPose().deathBlend, 1.f);
}
