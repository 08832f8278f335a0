#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class SoundEffect;
class UISlider;
class UIText;

// The battle's heads-up screen: house health, time to the next wave, waves survived, the tutorial panel
// shown at the start and the defeat menu. It shows what the GameManager raises and hands the defeat
// menu's choices to it; it keeps no battle state of its own. Pausing is the global time scale: 0 while
// the tutorial panel (through its TutrialUI) or the defeat menu is up. Leaving the battle never leaves
// the game frozen.
class GameStatusUI : public Component {
  public:
    const char* TypeName() const override { return "GameStatusUI"; }
    static Ref<GameStatusUI> instance;
    static GameStatusUI* Get() { return instance.get(); }

    Ref<UISlider> healthy;
    Ref<UIText> time;
    Ref<UIText> survival;
    Ref<GameObject> dead_menu;
    Ref<GameObject> tutrial_menu;
    // Beside the send buttons: the battle gold, and the soldiers on the field against the cap.
    Ref<UIText> gold;
    Ref<UIText> army;
    // Heard when the house falls into danger; its health bar turns danger_color until it is out of it.
    SoundEffect* danger_sound = nullptr;
    Vec4 danger_color{0.9f, 0.15f, 0.1f, 1.f};

    void SetHealthy(float value);
    // The value as it is, in the shortest form that reads back the same (59.5, -0.0166667).
    void SetTime(float value);
    void SetSurvival(int value);
    void SetGold(int32_t value);
    void SetArmy(int32_t count);
    void ShowDeadMenu();
    void ShowDanger(bool danger);
    void OnClickRestart();
    void OnClickContinue();

    // The text SetTime shows for a value.
    static std::string TimeText(float value);

    void OnCreate() override;
    // Listens to the battle's GameManager (created with the scene, before any frame).
    void OnStart() override;
    void OnDestroy() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<GameStatusUI>& b);
    void Listen(const char* child, void (GameStatusUI::*handler)());

    Vec4 _healthColor{0.f};
};

}  // namespace qv
