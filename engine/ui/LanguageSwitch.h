#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class UIText;
template <class T>
class TypeBuilder;

// A button's companion that changes the language the game speaks ("method": "Next"), with a label
// naming the language in use in that language.
class LanguageSwitch final : public Component {
  public:
    const char* TypeName() const override { return "LanguageSwitch"; }
    static void Reflect(TypeBuilder<LanguageSwitch>& b);

    void Next();
    void OnEnable() override;

  private:
    void ShowLanguage();

    Ref<UIText> _label;
};

}  // namespace qv
