#pragma once
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/economy/FloatingImageResourceAnimator.h"
#include "gameplay/economy/FloatingTextResourceAnimator.h"
#include "gameplay/pools/AnimatedResourceEntityPool.h"
#include "gameplay/pools/TextPool.h"
#include "tests/support/VecAssert.h"

namespace qv::test {

// A running engine on the small economy content next to this file: the money value, the two animators
// with their pools (image flight of 1 s, text rise of 1 s over 2 units with a sideways drift of up to
// 0.5) and a counter canvas. Frames are 1/16 s, so times such as 1.3 s fall between two frames.
class EconomyFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.0625f;

    EconomyFixture() {
        Content::SetRoot(QV_ECONOMY_TEST_CONTENT);
        Random::InitState(7);
        money = Assets::Load<IntVariable>("assets/Money");
        money->RestoreState(SaveState());
        imageAnimator = Assets::Load<FloatingImageResourceAnimator>("assets/ImageAnimator");
        textAnimator = Assets::Load<FloatingTextResourceAnimator>("assets/TextAnimator");
        imagePool = Assets::Load<AnimatedResourceEntityPool>("assets/ImagePool");
        textPool = Assets::Load<TextPool>("assets/TextPool");
    }
    ~EconomyFixture() override { Content::SetRoot(""); }

    // The counter canvas: "Icon" (the flying images' target) and "Amount" (the money text).
    GameObject* SpawnHud() { return Assets::LoadPrefab("prefabs/CounterHud")->Instantiate(); }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(kDt);
    }
    // Runs whole frames until at least `seconds` have passed since the last call's end.
    void RunFor(float seconds) { Run(static_cast<int>(seconds / kDt + 0.5f)); }

    Engine engine;
    IntVariable* money = nullptr;
    FloatingImageResourceAnimator* imageAnimator = nullptr;
    FloatingTextResourceAnimator* textAnimator = nullptr;
    AnimatedResourceEntityPool* imagePool = nullptr;
    TextPool* textPool = nullptr;
};

}  // namespace qv::test
