#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class RewardTrack;
class UIButton;
class UIText;

// The battle's start screen: shows the reward points and starts the battle from its "Buttons/StartGame"
// button.
class StartUI : public Component {
  public:
    const char* TypeName() const override { return "StartUI"; }
    static constexpr const char* kStartButton = "Buttons/StartGame";

    Ref<UIText> reward_point;
    // The milestones of reward points: what has been won, and the next one with its points.
    RewardTrack* rewards = nullptr;
    Ref<UIText> next_milestone;
    Ref<UIText> unlocked;

    void OnClickStart();
    void OnCreate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<StartUI>& b);

    void ShowMilestones();

    Ref<UIButton> start_btn;
};

}  // namespace qv
