#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The texts a player reads, in every language the game speaks. Each entry holds one text per language;
// a text is looked up by any of its versions, so content and code keep writing the texts as they always
// have (in English or in Chinese) and the player sees the version of the language in use. A text that is
// not in the table (a number, a name, a server's message) shows as it is.
//
// The language is chosen once from the system's locale at the first start and kept in the preferences
// ("Language"); the pause menu changes it. Version() changes with every load and language change, so
// texts shown on screen know when to look up again.
class StringTable {
  public:
    static constexpr const char* kPreferenceKey = "Language";
    static constexpr const char* kFile = "strings/texts.json";

    // Reads the table from content; a file that cannot be read is a content error in the log and the
    // texts show as written. Throws nothing.
    static void LoadFromContent();
    // The table from JSON text: { "languages": ["en", "zh-Hans"], "texts": [ {"en": ..., "zh-Hans": ...} ] }.
    // Throws std::runtime_error naming what is wrong.
    static void Load(std::string_view json, std::string_view origin = "the string table");
    static void Clear();

    static const std::vector<std::string>& Languages();
    static const std::string& Language();
    // Switches to a language of the table (unknown ones are refused with an error) and keeps the choice.
    static void SetLanguage(std::string_view language);
    // The next language of the table, round.
    static void NextLanguage();
    // The kept choice if there is one, else the language for a locale such as "zh_CN.UTF-8" or "en-US"
    // (any Chinese locale: Simplified Chinese; anything else: English), kept from now on.
    static void ChooseLanguage(std::string_view systemLocale);
    // The language a locale name asks for.
    static std::string LanguageForLocale(std::string_view locale);

    // The text in the language in use; the text itself when the table has no entry for it.
    static const std::string& Translate(const std::string& text);
    // A pattern translated, then "{0}", "{1}", ... replaced by the arguments, each translated too (a
    // unit's name is; a number or a server's text finds no entry and stays).
    static std::string Format(const std::string& pattern, const std::vector<std::string>& args);
    // "{0}", "{1}", ... of a pattern replaced by the arguments, without translating.
    static std::string Substitute(std::string_view pattern, const std::vector<std::string>& args);
    // Every text of every entry, for tools and tests (the font, the glyph check).
    static std::vector<std::string> AllTexts();
    static uint32_t Version();
};

}  // namespace qv
