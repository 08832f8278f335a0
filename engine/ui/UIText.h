#pragma once
#include <string>
#include <string_view>

#include "engine/ui/TextAlignment.h"
#include "engine/ui/UIElement.h"

namespace qv {

template <class T>
class TypeBuilder;

// A text label laid out in its rectangle. Text is UTF-8.
class UIText final : public UIElement {
  public:
    static void Reflect(TypeBuilder<UIText>& b);
    const char* TypeName() const override { return "UIText"; }
    UIElementKind Kind() const override { return UIElementKind::Text; }

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text) { _text.assign(text); }
    // Height of a line in canvas units.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    // Whether long lines wrap at the rectangle's width.
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }

  private:
    std::string _text;
    float _fontSize = 24.f;
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    bool _wrap = true;
};

}  // namespace qv
