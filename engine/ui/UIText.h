#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/TextAlignment.h"
#include "engine/ui/UIElement.h"

namespace qv {

template <class T>
class TypeBuilder;

// A text label laid out in its rectangle. Text is UTF-8. What the player reads is DisplayText(): the
// text in the language in use (StringTable); Text() stays as it was set.
class UIText final : public UIElement {
  public:
    static void Reflect(TypeBuilder<UIText>& b);
    const char* TypeName() const override { return "UIText"; }
    UIElementKind Kind() const override { return UIElementKind::Text; }

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);
    // A text made of a pattern with "{0}", "{1}", ... and arguments: the pattern and each argument are
    // looked up in the string table (StringTable::Format).
    void SetTextFormat(std::string_view pattern, std::vector<std::string> args);
    const std::string& DisplayText() const;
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
    std::string _pattern;  // empty unless set through SetTextFormat
    std::vector<std::string> _args;
    mutable std::string _display;
    mutable uint32_t _displayVersion = 0;  // the StringTable version _display was made for; 0: none
    float _fontSize = 24.f;
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    bool _wrap = true;
};

}  // namespace qv
