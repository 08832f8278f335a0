/*
 * Edits one line of UTF-8 text around a caret kept as a byte offset. Whole-text changes go through
 * SetTextWithoutNotify and typed text through Insert; both filter with utf8::AppendPrintable,
 * which also enforces the character limit. Every edit must leave the caret on a code point
 * boundary, since erasing and moving start from it. Focus is requested from UIEventSystem, and
 * ValueChanged is raised only after text and caret agree.
 */
#include "engine/ui/UIInputField.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/Utf8.h"

namespace qv {

void UIInputField::Reflect(TypeBuilder<UIInputField>& b) {
    b.Base<UISelectable>();
    b.Field("_text", &UIInputField::_text);
    b.Field("_placeholder", &UIInputField::_placeholder);
    b.Field("_characterLimit", &UIInputField::_characterLimit);
    b.Field("_fontSize", &UIInputField::_fontSize);
    b.Field("_textColor", &UIInputField::_textColor);
    b.Field("_placeholderColor", &UIInputField::_placeholderColor);
    b.Field("_alignment", &UIInputField::_alignment);
    b.Method<&UIInputField::ActivateInputField>("ActivateInputField");
    b.Method<&UIInputField::DeactivateInputField>("DeactivateInputField");
}

namespace {
// Largest size_t, so the cap in AppendPrintable never takes effect.
constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();
}

void UIInputField::SetTextWithoutNotify(std::string_view text) {
    // Built in a separate string because the argument may be a view into _text, as when
    // SetCharacterLimit or OnCreate calls this.
    std::string clean;
    utf8::AppendPrintable(clean, text, _characterLimit > 0 ? static_cast<size_t>(_characterLimit) : kNoLimit);
    _text = std::move(clean);
    _caret = _text.size();
}

void UIInputField::SetText(std::string_view text) {
    // Compared after filtering, so text that cleans up to the present content raises nothing.
    const std::string before = _text;
    SetTextWithoutNotify(text);
    if (_text != before) ValueChanged.Raise(_text);
}

void UIInputField::SetCharacterLimit(int limit) {
    _characterLimit = std::max(limit, 0);
    // The new limit is stored first; lowering it to 3 on "hello" leaves "hel", moves the caret to
    // the end and raises ValueChanged.
    if (_characterLimit > 0 && utf8::CodePointCount(_text) > static_cast<size_t>(_characterLimit))
        SetText(utf8::Truncate(_text, static_cast<size_t>(_characterLimit)));
}

size_t UIInputField::CaretIndex() const {
    return utf8::CodePointCount(std::string_view(_text).substr(0, _caret));
}

void UIInputField::SetCaretIndex(size_t index) {
    _caret = utf8::OffsetOfIndex(_text, index);
}

void UIInputField::ActivateInputField() {
    if (IsInteractable()) UIEventSystem::Get().SetFocus(this);
}

void UIInputField::DeactivateInputField() {
    // Without the check, an unfocused field would take the focus away from another one.
    if (_focused) UIEventSystem::Get().SetFocus(nullptr);
}

void UIInputField::Changed() {
    ValueChanged.Raise(_text);
}

void UIInputField::Insert(std::string_view text) {
    size_t room = kNoLimit;
    if (_characterLimit > 0) {
        const size_t used = utf8::CodePointCount(_text);
        const auto limit = static_cast<size_t>(_characterLimit);
        // The subtraction is unsigned and would wrap if the text were already over the limit. With
        // limit 5 and 3 code points used, room is 2.
        room = used >= limit ? 0 : limit - used;
    }
    std::string piece;
    // Nothing usable or no room: text and caret stay as they are and no event is raised.
    if (utf8::AppendPrintable(piece, text, room) == 0) return;
    _text.insert(_caret, piece);
    _caret += piece.size();
    Changed();
}

void UIInputField::Backspace() {
    if (_caret == 0) return;
    // Steps over a whole code point: after a two-byte letter at the start, caret 2 goes to 0 and
    // both bytes are erased.
    const size_t from = utf8::PrevBoundary(_text, _caret);
    _text.erase(from, _caret - from);
    _caret = from;
    Changed();
}

void UIInputField::DeleteForward() {
    if (_caret >= _text.size()) return;
    _text.erase(_caret, utf8::NextBoundary(_text, _caret) - _caret);
    Changed();
}

void UIInputField::HandleKey(Key key) {
    switch (key) {
        case Key::Backspace:
            Backspace();
            break;
        case Key::Delete:
            DeleteForward();
            break;
        case Key::Left:
            _caret = utf8::PrevBoundary(_text, _caret);
            break;
        case Key::Right:
            _caret = utf8::NextBoundary(_text, _caret);
            break;
        case Key::Home:
            _caret = 0;
            break;
        case Key::End:
            _caret = _text.size();
            break;
        case Key::Enter:
        case Key::Escape:
            DeactivateInputField();
            break;
        default:
            break;
    }
}

void UIInputField::OnPointerDown(Vec2) {
    // The press position is ignored; the caret goes to the end.
    _caret = _text.size();
}

void UIInputField::OnDisable() {
    UISelectable::OnDisable();
    _focused = false;  // the event system forgets a field that is no longer focused
}

void UIInputField::OnCreate() {
    if (_characterLimit < 0) {
        Log::Error("input field character limit must not be negative, got " +
                       std::to_string(_characterLimit) + "; using 0 (no limit)",
                   this);
        _characterLimit = 0;
    }
    // Authored text gets the same filtering as typed text, without an event.
    SetTextWithoutNotify(_text);
}

}  // namespace qv
