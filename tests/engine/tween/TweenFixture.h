#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/VecAssert.h"

namespace qv::test {

// A running engine driven with a fixed delta; tweens created before the first Frame advance in it.
class TweenTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.1f;

    void Run(int frames, float dt = kDt) {
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }
    Transform* NewTransform(const char* name = "t", Vec3 position = Vec3(0.f)) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetPosition(position);
        return t;
    }
    TweenManager& Manager() { return TweenManager::Get(); }
    void Log(std::string entry) { calls.push_back(std::move(entry)); }

    Engine engine;
    std::vector<std::string> calls;
};

}  // namespace qv::test
