/*
 * Maps keys to script names and back using one table indexed by key value and one of extra
 * spellings. KeyFromName tries the canonical names before the aliases, and KeyName returns
 * canonical names only, so ctrl reads as LeftControl but is written as leftctrl.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace qv {
namespace {

struct Alias {
    std::string_view name;
    Key key;
};

// Order must match the Key enum, since the index is the key: "a" is 1, "0" is 27, "space" is 37. A
// forgotten name shifts the ones after it and leaves an empty last entry without a compile error.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "none",      "a",        "b",        "c",      "d",         "e",          "f",        "g",
    "h",         "i",        "j",        "k",      "l",         "m",          "n",        "o",
    "p",         "q",        "r",        "s",      "t",         "u",          "v",        "w",
    "x",         "y",        "z",        "0",      "1",         "2",          "3",        "4",
    "5",         "6",        "7",        "8",      "9",         "space",      "enter",    "escape",
    "backspace", "delete",   "tab",      "left",   "right",     "up",         "down",     "home",
    "end",       "pageup",   "pagedown", "insert", "leftshift", "rightshift", "leftctrl", "rightctrl",
    "leftalt",   "rightalt", "f1",       "f2",     "f3",        "f4",         "f5",       "f6",
    "f7",        "f8",       "f9",       "f10",    "f11",       "f12",
};

constexpr Alias kAliases[] = {
    {"return", Key::Enter},
    {"esc", Key::Escape},
    {"del", Key::Delete},
    {"shift", Key::LeftShift},
    {"ctrl", Key::LeftControl},
    {"control", Key::LeftControl},
    {"alt", Key::LeftAlt},
    {"leftcontrol", Key::LeftControl},
    {"rightcontrol", Key::RightControl},
    {"pgup", Key::PageUp},
    {"pgdown", Key::PageDown},
    {"arrowleft", Key::Left},
    {"arrowright", Key::Right},
    {"arrowup", Key::Up},
    {"arrowdown", Key::Down},
};

// Folds only a, so b must be lower case already, as both tables are. The cast matters because
// tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
    for (int i = 1; i < kKeyCount; ++i)
        if (EqualsIgnoreCase(name, kNames[static_cast<size_t>(i)])) return static_cast<Key>(i);
    for (const Alias& a : kAliases)
        if (EqualsIgnoreCase(name, a.name)) return a.key;
    return Key::None;
}

std::string_view KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    // Out-of-range values, Key::Count included, read as "none".
    return i < kNames.size() ? kNames[i] : kNames[0];
}

}  // namespace qv
