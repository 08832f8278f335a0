/*
 * Holds a label either as one string, translated on each read, or as a pattern with arguments
 * whose formatted result is cached per string table version.
 */
#include "engine/ui/UIText.h"

#include "engine/core/Reflection.h"
#include "engine/ui/StringTable.h"

namespace qv {

void UIText::Reflect(TypeBuilder<UIText>& b) {
    b.Base<UIElement>();
    b.Field("_text", &UIText::_text);
    b.Field("_fontSize", &UIText::_fontSize);
    b.Field("_alignment", &UIText::_alignment);
    b.Field("_wrap", &UIText::_wrap);
    b.Method<&UIText::SetText>("SetText");
}

void UIText::SetText(std::string_view text) {
    _text.assign(text);
    // A leftover pattern would make DisplayText ignore the new text.
    _pattern.clear();
    _args.clear();
    _displayVersion = 0;
}

void UIText::SetTextFormat(std::string_view pattern, std::vector<std::string> args) {
    _text = StringTable::Substitute(pattern, args);
    _pattern.assign(pattern);
    _args = std::move(args);
    // Without this reset, a second pattern set under the same table version would still show the
    // first one's result.
    _displayVersion = 0;
}

const std::string& UIText::DisplayText() const {
    if (_pattern.empty()) return StringTable::Translate(_text);
    if (_displayVersion != StringTable::Version()) {
        _display = StringTable::Format(_pattern, _args);
        _displayVersion = StringTable::Version();
    }
    return _display;
}

}  // namespace qv
