#pragma once
#include "engine/core/Component.h"

namespace qv {

class SoundEffect;
class UIButton;
template <class T>
class TypeBuilder;

// While it is enabled, every button's click in the game sounds (one per scene is enough).
class ButtonClickSound : public Component {
  public:
    const char* TypeName() const override { return "ButtonClickSound"; }
    void SetClick(SoundEffect* effect) { _click = effect; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<ButtonClickSound>& b);
    void OnClicked(UIButton* button);

    SoundEffect* _click = nullptr;
};

}  // namespace qv
