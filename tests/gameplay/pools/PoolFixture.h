#pragma once
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"
#include "tests/support/VecAssert.h"

namespace qv::test {

// A running engine on the small test content next to this file: the kind "Crate" with its pool
// (MaxSize 2) and a template at scale (0.5, 0.25, 0.5).
class PoolFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.1f;
    static constexpr Vec3 kTemplateScale{0.5f, 0.25f, 0.5f};

    PoolFixture() {
        Content::SetRoot(QV_POOL_TEST_CONTENT);
        pool = Assets::Load<PickablePool>("assets/CratePool");
        definition = Assets::Load<PickableDefinition>("assets/Crate");
    }
    ~PoolFixture() override { Content::SetRoot(""); }

    void Run(int frames, float dt = kDt) {
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }

    Engine engine;
    PickablePool* pool = nullptr;
    PickableDefinition* definition = nullptr;
};

}  // namespace qv::test
