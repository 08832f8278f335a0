#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "gameplay/actors/InputChannel.h"
#include "gameplay/actors/JoystickBlocker.h"

namespace qv {
namespace {

// Two modal panels over one channel: the joystick hides with the first and returns with the last, and
// the character is told to stop when a panel opens.
TEST(JoystickBlocker, TheJoystickReturnsOnlyWhenTheLastPanelCloses) {
    Engine engine;
    auto* channel = Assets::Create<InputChannel>();
    std::vector<bool> shown;
    std::vector<Vec2> moves;
    channel->SetActiveInput.Subscribe([&](bool active) { shown.push_back(active); });
    channel->JoystickUpdate.Subscribe([&](Vec2 v) { moves.push_back(v); });
    auto panel = [&](const char* name) {
        GameObject* go = GameObject::CreateInactive(name);
        go->AddComponent<JoystickBlocker>()->SetInputChannel(channel);
        return go;
    };
    GameObject* first = panel("Real Name Panel");
    GameObject* second = panel("Gift Code Panel");

    first->SetActive(true);
    second->SetActive(true);
    first->SetActive(false);
    EXPECT_EQ(shown, (std::vector<bool>{false, false}));
    second->SetActive(false);
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true}));
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], Vec2(0.f));

    second->SetActive(true);
    Object::DestroyImmediate(second);  // destroyed while open: the joystick comes back too
    EXPECT_EQ(shown.back(), true);
}

}  // namespace
}  // namespace qv
