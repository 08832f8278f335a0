#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class RewardMilestone;
class SoliderSpawner;
class UIButton;
class UIImage;
class UIText;

// On a button that sends a unit out through spawner: the label shows the unit's name and price, and the
// button greys out (not interactable) while the battle's gold cannot pay for it or the field is full.
class SendButton : public Component {
  public:
    const char* TypeName() const override { return "SendButton"; }
    static constexpr float kGrey = 0.45f;

    Ref<SoliderSpawner> spawner;
    Ref<UIText> label;
    std::string unit;
    // A unit kind won with reward points: the button is not there before this milestone is reached.
    RewardMilestone* locked_by = nullptr;

    bool Affordable() const { return _affordable; }

    void OnCreate() override;
    void OnStart() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SendButton>& b);
    void Refresh(int32_t);
    void Show(bool affordable);

    Ref<UIButton> _button;
    Ref<UIImage> _image;
    Vec4 _color{1.f};
    bool _affordable = true;
};

}  // namespace qv
