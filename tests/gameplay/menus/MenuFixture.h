/*
 * Gives each menu test its own engine, an empty preferences store on disk and a keyboard played
 * from a script. The data path is set and the store reloaded before a test can create the menu,
 * which reads its settings on creation. Tests call Menu() for an instance, reach its controls by
 * path with Part(), and schedule keys with Press(), which take effect once Frames() runs.
 */
#pragma once
// The shipped pause menu on a fresh engine, with a preferences store in a temporary folder and the
// keyboard scripted.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Preferences.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "gameplay/menus/PauseMenu.h"
#include "tests/support/TempDir.h"

namespace qv::test {

class MenuFixture : public ::testing::Test {
  protected:
    MenuFixture() {
        Application::SetPersistentDataPath(_dir.String());
        Preferences::Reload();
        auto script = std::make_unique<ScriptedInput>();
        // The raw pointer is taken before the script moves into the input state, which owns it
        // from then on.
        keys = script.get();
        engine.Service<InputState>().SetSource(std::move(script));
    }
    ~MenuFixture() override {
        // Runs while the temporary folder and the engine still exist, since members are destroyed
        // after this body. The frame rate is put back because the menu changes it.
        Preferences::DeleteAll();
        Application::SetTargetFrameRate(60);
    }
    PauseMenu* Menu() {
        GameObject* root = PrefabRef<>(Assets::LoadPrefab("prefabs/ui/PauseMenu")).Instantiate();
        // A check that does not return, as ASSERT cannot be used in a function with a result. The
        // caller gets null.
        EXPECT_NE(root, nullptr);
        return root ? root->GetComponent<PauseMenu>() : nullptr;
    }
    template <class T>
    static T* Part(PauseMenu* menu, const char* path) {
        Transform* t = menu->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    void Frames(int n) { engine.RunFrames(n, kFrame); }
    // A key pressed in the next frame.
    void Press(Key key) { keys->Tap(engine.GetClock().unscaledTime + 0.5 * kFrame, key); }

    static constexpr float kFrame = 1.f / 60.f;
    // Declared before the engine, so the folder outlives it.
    TempDir _dir{"qv_menus"};
    Engine engine;
    ScriptedInput* keys = nullptr;
};

}  // namespace qv::test
