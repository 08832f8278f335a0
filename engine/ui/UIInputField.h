#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/input/Key.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/UISelectable.h"

namespace qv {

template <class T>
class TypeBuilder;

// A single-line text box. Pressing it gives it the focus (one field at a time); while focused, typed
// text goes in at the caret, Backspace and Delete remove one code point, Left/Right/Home/End move the
// caret, and Enter or Escape (or a press elsewhere) ends the edit. Text is UTF-8; the character limit
// counts code points (0: none). The field draws its box (colour), text or placeholder, and caret.
class UIInputField final : public UISelectable {
  public:
    static void Reflect(TypeBuilder<UIInputField>& b);
    const char* TypeName() const override { return "UIInputField"; }
    UIElementKind Kind() const override { return UIElementKind::InputField; }

    // Every change of the text, by typing or by SetText.
    Event<const std::string&> ValueChanged;
    // The edit ended with the text as it is.
    Event<const std::string&> EndEdit;

    const std::string& Text() const { return _text; }
    // Cut to the character limit; the caret moves to the end. Raises ValueChanged when it changes.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    const std::string& Placeholder() const { return _placeholder; }
    void SetPlaceholder(std::string_view text) { _placeholder.assign(text); }
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);

    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    Vec4 TextColor() const { return _textColor; }
    void SetTextColor(Vec4 color) { _textColor = color; }
    Vec4 PlaceholderColor() const { return _placeholderColor; }
    void SetPlaceholderColor(Vec4 color) { _placeholderColor = color; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }

    bool IsFocused() const { return _focused; }
    // Takes the focus from any other field (no effect unless interactable).
    void ActivateInputField();
    // Gives the focus up and raises EndEdit.
    void DeactivateInputField();
    // Caret as a byte offset into Text() (always at a code point boundary) and as a code point index.
    size_t CaretByte() const { return _caret; }
    size_t CaretIndex() const;
    void SetCaretIndex(size_t index);

    // Editing at the caret, as the keyboard does it; they work whether or not the field is focused.
    void Insert(std::string_view utf8);
    void Backspace();
    void DeleteForward();
    // Applies one key as typed: editing keys, caret moves, and Enter/Escape ending the edit.
    void HandleKey(Key key);

    // Repairs a negative character limit and cuts authored text to the limit.
    void OnCreate() override;
    void OnPointerDown(Vec2 screen) override;
    void OnDisable() override;

  private:
    friend class UIEventSystem;
    void Changed();

    std::string _text;
    std::string _placeholder;
    int _characterLimit = 0;
    float _fontSize = 24.f;
    Vec4 _textColor{0.1f, 0.1f, 0.1f, 1.f};
    Vec4 _placeholderColor{0.5f, 0.5f, 0.5f, 1.f};
    TextAlignment _alignment = TextAlignment::MiddleLeft;
    size_t _caret = 0;
    bool _focused = false;
};

}  // namespace qv
