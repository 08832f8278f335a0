/*
 * Steps the game to its next language and rewrites the label, which is also refreshed on enable to
 * match the language then in use.
 */
#include "engine/ui/LanguageSwitch.h"

#include "engine/core/Reflection.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/UIText.h"

namespace qv {
namespace {

// Each language by its own name, as a player looks for it.
const char* OwnName(const std::string& language) {
    if (language == "zh-Hans") return "简体中文";
    if (language == "en") return "English";
    // An unlisted language shows its code; the pointer borrows from the argument, so it must not
    // outlive that string.
    return language.c_str();
}

}  // namespace

void LanguageSwitch::Reflect(TypeBuilder<LanguageSwitch>& b) {
    b.Field("_label", &LanguageSwitch::_label);
    b.Method<&LanguageSwitch::Next>("Next");
}

void LanguageSwitch::Next() {
    StringTable::NextLanguage();
    ShowLanguage();
}

void LanguageSwitch::OnEnable() {
    ShowLanguage();
}

void LanguageSwitch::ShowLanguage() {
    if (UIText* label = _label.get())
        label->SetTextFormat("Language: {0}", {OwnName(StringTable::Language())});
}

}  // namespace qv
