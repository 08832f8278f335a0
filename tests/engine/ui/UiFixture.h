/*
 * Gives UI tests a running engine with a screen canvas, helpers that build elements below it, and
 * simulated pointer input. Pointer calls just queue an action; nothing reacts until Frame runs the
 * engine, which is why Click spans two frames.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace qv::test {

inline constexpr float kDt = 1.f / 60.f;

// what labels a failure, and tol is the error allowed on each edge.
inline void ExpectRect(const UIRect& r, Vec2 min, Vec2 max, const char* what = "", float tol = 1e-3f) {
    EXPECT_NEAR(r.min.x, min.x, tol) << what;
    EXPECT_NEAR(r.min.y, min.y, tol) << what;
    EXPECT_NEAR(r.max.x, max.x, tol) << what;
    EXPECT_NEAR(r.max.y, max.y, tol) << what;
}

// An engine with a 1280 x 720 screen canvas; elements are made below it in code.
class UiTest : public ::testing::Test {
  protected:
    // The body runs after the members below are initialised, so the canvas already exists when the
    // size is set.
    UiTest() { Screen::SetSize(1280, 720); }
    // The screen size is static and outlives the fixture, so a test that changed it must not pass
    // its size on to the next.
    ~UiTest() override { Screen::SetSize(1280, 720); }

    // Must stay the first member: input, ui and canvas are initialised in this order and draw on
    // the engine.
    Engine engine;
    InputState& input = engine.Service<InputState>();
    UIEventSystem& ui = UIEventSystem::Get();
    Canvas* canvas = MakeCanvas("Canvas");

    Canvas* MakeCanvas(const char* name, int sortOrder = 0) {
        Canvas* c = GameObject::Create(name)->AddComponent<Canvas>();
        c->SetSortOrder(sortOrder);
        return c;
    }

    // A rectangle of `size` whose centre sits `offset` from the parent's centre.
    template <class T = RectTransform>
    T* Make(const char* name, Transform* parent, Vec2 size, Vec2 offset = Vec2(0.f)) {
        GameObject* go = GameObject::Create(name);
        // A null parent stands for the fixture's own canvas.
        go->transform()->SetParent(parent ? parent : canvas->transform(), false);
        auto* rect = go->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(offset);
        // The object already has its RectTransform, so that one is returned; any other T is added
        // beside it.
        if constexpr (std::is_same_v<T, RectTransform>) {
            return rect;
        } else {
            return go->AddComponent<T>();
        }
    }

    void Press(Vec2 p) { input.Realtime().PushPointer(PointerAction::Down, p.x, p.y); }
    void Move(Vec2 p) { input.Realtime().PushPointer(PointerAction::Move, p.x, p.y); }
    void Release(Vec2 p) { input.Realtime().PushPointer(PointerAction::Up, p.x, p.y); }
    void Frame() { engine.Frame(kDt); }
    void Click(Vec2 p) {
        // Press and release get a frame each, so the button is seen as held before it is let go.
        Press(p);
        Frame();
        Release(p);
        Frame();
    }
};

}  // namespace qv::test
