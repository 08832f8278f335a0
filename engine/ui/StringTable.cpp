/*
 * Holds one process-wide table of texts and answers lookups from any language's version to the
 * version in the current language. Loading parses JSON into a fresh table and swaps it in only
 * once every entry has passed its checks. Language changes go through SetLanguage, which also
 * stores the choice in the preferences. ChooseLanguage needs a loaded table, since it does nothing
 * while the language list is empty. Nothing here takes a lock, so calls that change the table must
 * not overlap with other calls.
 */
#include "engine/ui/StringTable.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <unordered_map>

#include "engine/core/Content.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace qv {
namespace {

// Together with std::equal_to<>, is_transparent lets the index be searched with a string_view,
// without building a std::string for each lookup.
struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Table {
    std::vector<std::string> languages;
    std::vector<std::vector<std::string>> entries;  // [entry][language]
    // Maps each language's version of a text to its row in entries, so a text is found whichever
    // language it was written in.
    std::unordered_map<std::string, size_t, TransparentHash, std::equal_to<>> index;
    size_t current = 0;
    uint32_t version = 1;
};

Table& TheTable() {
    static Table table;
    return table;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

}  // namespace

void StringTable::LoadFromContent() {
    const std::string path = Content::PathOf(kFile);
    std::string error;
    const auto text = file::ReadAll(path, &error);
    if (!text) {
        Log::Error("Content error: the string table " + path + " cannot be read (" + error +
                   "); texts show as written");
        return;
    }
    try {
        Load(*text, path);
    } catch (const std::exception& e) {
        Log::Error(std::string("Content error: ") + e.what() + "; texts show as written");
    }
}

void StringTable::Load(std::string_view json, std::string_view origin) {
    // With exceptions switched off, malformed JSON gives a discarded value, which is not an object
    // and so ends in the throw below.
    const auto doc = nlohmann::json::parse(json, nullptr, false, /*ignore_comments=*/true);
    const std::string where(origin);
    if (!doc.is_object() || !doc.contains("languages") || !doc["languages"].is_array() ||
        !doc.contains("texts") || !doc["texts"].is_array())
        throw std::runtime_error(where + " must be an object with the lists \"languages\" and \"texts\"");
    // Everything is built in a local table, so a throw further down leaves the one in use
    // untouched.
    Table next;
    for (const auto& l : doc["languages"]) {
        if (!l.is_string() || l.get<std::string>().empty())
            throw std::runtime_error(where + ": \"languages\" must list language names");
        next.languages.push_back(l.get<std::string>());
    }
    if (next.languages.empty()) throw std::runtime_error(where + ": no languages");
    for (size_t i = 0; i < doc["texts"].size(); ++i) {
        const auto& e = doc["texts"][i];
        std::vector<std::string> versions;
        for (const std::string& language : next.languages) {
            if (!e.is_object() || !e.contains(language) || !e[language].is_string())
                throw std::runtime_error(where + ": text " + std::to_string(i) + " has no \"" + language +
                                         "\"");
            versions.push_back(e[language].get<std::string>());
        }
        // Runs before the push, so entries.size() is the row this entry is about to get. emplace
        // keeps an existing key: if rows 0 and 4 share an English text, that text leads to row 0.
        for (const std::string& v : versions) next.index.emplace(v, next.entries.size());
        next.entries.push_back(std::move(versions));
    }
    Table& table = TheTable();
    // Copied by value before the swap, because the string it comes from goes away with the old
    // table.
    const std::string language = table.languages.empty() ? "" : table.languages[table.current];
    next.version = table.version + 1;
    table = std::move(next);
    // The old language may sit at another position in the new list. If it is gone, current stays
    // 0, the first language listed.
    for (size_t i = 0; i < table.languages.size(); ++i)
        if (table.languages[i] == language) table.current = i;
}

void StringTable::Clear() {
    // The count carries on across the reset; starting again at 1 could match a number that a
    // caller remembered earlier.
    const uint32_t version = TheTable().version + 1;
    TheTable() = Table{};
    TheTable().version = version;
}

const std::vector<std::string>& StringTable::Languages() {
    return TheTable().languages;
}

const std::string& StringTable::Language() {
    static const std::string none;
    const Table& t = TheTable();
    return t.languages.empty() ? none : t.languages[t.current];
}

void StringTable::SetLanguage(std::string_view language) {
    Table& t = TheTable();
    for (size_t i = 0; i < t.languages.size(); ++i) {
        if (t.languages[i] != language) continue;
        // Choosing the current language again leaves the version alone, so nothing looks its texts
        // up anew, but the preference is still written.
        if (t.current != i) ++t.version;
        t.current = i;
        Preferences::SetString(kPreferenceKey, t.languages[i]);
        return;
    }
    Log::Error("The language '" + std::string(language) + "' is not in the string table");
}

void StringTable::NextLanguage() {
    const Table& t = TheTable();
    // The remainder wraps from last to first: with two languages and current 1, (1 + 1) % 2 gives
    // 0.
    if (!t.languages.empty()) SetLanguage(t.languages[(t.current + 1) % t.languages.size()]);
}

std::string StringTable::LanguageForLocale(std::string_view locale) {
    return StartsWith(locale, "zh") ? "zh-Hans" : "en";
}

void StringTable::ChooseLanguage(std::string_view systemLocale) {
    if (Languages().empty()) return;
    const std::string kept = Preferences::GetString(kPreferenceKey);
    // A kept choice counts only while the table still lists it; otherwise the locale decides.
    for (const std::string& l : Languages())
        if (l == kept) return SetLanguage(kept);
    SetLanguage(LanguageForLocale(systemLocale));
}

// Returns a reference either to the argument or into the table, so the result must not outlive the
// argument, nor a later Load or Clear.
const std::string& StringTable::Translate(const std::string& text) {
    const Table& t = TheTable();
    if (t.entries.empty()) return text;
    const auto it = t.index.find(std::string_view(text));
    return it == t.index.end() ? text : t.entries[it->second][t.current];
}

std::string StringTable::Format(const std::string& pattern, const std::vector<std::string>& args) {
    std::vector<std::string> shown;
    shown.reserve(args.size());
    for (const std::string& a : args) shown.push_back(Translate(a));
    return Substitute(Translate(pattern), shown);
}

std::string StringTable::Substitute(std::string_view translated, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(translated.size() + 16);
    for (size_t i = 0; i < translated.size(); ++i) {
        const size_t close = translated[i] == '{' ? translated.find('}', i) : std::string::npos;
        // Accepts one or two characters between the braces, so "{}" and "{100}" stay literal and
        // stoul gets a number too short to overflow.
        if (close != std::string::npos && close > i + 1 && close - i <= 3) {
            const std::string number(translated.substr(i + 1, close - i - 1));
            if (number.find_first_not_of("0123456789") == std::string::npos) {
                const size_t n = std::stoul(number);
                // An index without an argument stays visible: "{0}/{1}" with only "3" gives
                // "3/{1}". Inserted arguments are not scanned again, so braces inside them are
                // kept.
                if (n < args.size()) {
                    out += args[n];
                    i = close;
                    continue;
                }
            }
        }
        out += translated[i];
    }
    return out;
}

std::vector<std::string> StringTable::AllTexts() {
    std::vector<std::string> all;
    for (const auto& e : TheTable().entries) all.insert(all.end(), e.begin(), e.end());
    return all;
}

uint32_t StringTable::Version() {
    return TheTable().version;
}

}  // namespace qv
