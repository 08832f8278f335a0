/*
 * Checks when a stopped scene may be shown from a kept picture instead of being drawn again. Each
 * call to Reuse passes the stopped flag, the gathered frame and the picture size; true means the
 * kept picture serves, false means this frame has to be drawn. Calls on one FrozenScene build on
 * the ones before them, so their order is part of each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/FrozenScene.h"

using namespace qv;
using namespace qv::render;

namespace {

// Three items and one receiver, because the changes below index items[0] to items[2] and
// receivers[0].
RenderFrame Town() {
    RenderFrame frame;
    frame.view = Mat4(1.f);
    frame.hasLight = true;
    frame.items.resize(3);
    frame.items[1].color = Vec4(1.f, 0.f, 0.f, 1.f);
    frame.receivers.push_back({0.f, Vec2(-5.f), Vec2(5.f)});
    return frame;
}

TEST(FrozenSceneTest, TheStoppedSceneIsDrawnOnceThenShownFromTheKeptPicture) {
    FrozenScene frozen;
    const RenderFrame frame = Town();
    EXPECT_FALSE(frozen.Reuse(false, frame, 1280, 720));  // playing: always drawn, nothing kept
    EXPECT_FALSE(frozen.Keeps());
    EXPECT_FALSE(frozen.Reuse(true, frame, 1280, 720));  // the first stopped frame is drawn and kept
    EXPECT_TRUE(frozen.Reuse(true, frame, 1280, 720));
    EXPECT_TRUE(frozen.Reuse(true, Town(), 1280, 720));  // an equal frame gathered again
    // The menu closes: drawn live again, and the next stop draws afresh.
    EXPECT_FALSE(frozen.Reuse(false, frame, 1280, 720));
    EXPECT_FALSE(frozen.Keeps());
    EXPECT_FALSE(frozen.Reuse(true, frame, 1280, 720));
    EXPECT_TRUE(frozen.Reuse(true, frame, 1280, 720));
}

TEST(FrozenSceneTest, AnythingDrawnThatChangesIsDrawnAgain) {
    const struct {
        const char* what;
        std::function<void(RenderFrame&)> change;
    } changes[] = {
        {"camera moves", [](RenderFrame& f) { f.view[3].x += 0.01f; }},
        {"lens changes", [](RenderFrame& f) { f.projection[0].x = 2.f; }},
        {"mesh moves", [](RenderFrame& f) { f.items[2].model[3].y = 1.f; }},
        {"colour changes", [](RenderFrame& f) { f.items[1].color.a = 0.5f; }},
        {"mesh appears", [](RenderFrame& f) { f.items.emplace_back(); }},
        {"mesh goes", [](RenderFrame& f) { f.items.pop_back(); }},
        {"shadow flag", [](RenderFrame& f) { f.items[0].castsShadow = false; }},
        {"light turns", [](RenderFrame& f) { f.lightDirection.x = 0.f; }},
        {"receiver grows", [](RenderFrame& f) { f.receivers[0].max.x = 6.f; }},
        {"sky colour", [](RenderFrame& f) { f.clearColor.r = 0.f; }},
    };
    for (const auto& c : changes) {
        FrozenScene frozen;
        RenderFrame frame = Town();
        frozen.Reuse(true, frame, 1280, 720);
        // The very object passed above is altered in place, so the change is noticed only if the
        // frame was kept by value and not by reference.
        c.change(frame);
        EXPECT_FALSE(frozen.Reuse(true, frame, 1280, 720)) << c.what;
        EXPECT_TRUE(frozen.Reuse(true, frame, 1280, 720)) << c.what << ": the changed frame is kept";
    }
    FrozenScene frozen;
    frozen.Reuse(true, Town(), 1280, 720);
    // Width and height change one at a time, so each must count by itself; the last call repeats
    // 1024 by 600 and reuses.
    EXPECT_FALSE(frozen.Reuse(true, Town(), 1024, 720)) << "window resized";
    EXPECT_FALSE(frozen.Reuse(true, Town(), 1024, 600)) << "window resized";
    EXPECT_TRUE(frozen.Reuse(true, Town(), 1024, 600));
}

}  // namespace
