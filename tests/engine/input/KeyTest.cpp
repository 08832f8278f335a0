/*
 * Checks the key names in both directions, from Key to text and back, and the spellings and
 * aliases that text may use.
 */
#include <gtest/gtest.h>

#include "engine/input/Key.h"

using namespace qv;

TEST(KeyTest, EveryKeyNameReadsBackAsItsKey) {
    for (int i = 1; i < kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
}

// Several names may lead to one key ("RETURN" and "enter"), which the round trip above can't show,
// as it tries one name per key.
TEST(KeyTest, NamesAreCaseInsensitiveWithAliases) {
    struct Case {
        const char* name;
        Key key;
    } cases[] = {
        {"Space", Key::Space},
        {"RETURN", Key::Enter},
        {"enter", Key::Enter},
        {"Esc", Key::Escape},
        {"a", Key::A},
        {"Z", Key::Z},
        {"0", Key::Digit0},
        {"9", Key::Digit9},
        {"BackSpace", Key::Backspace},
        {"del", Key::Delete},
        {"ArrowLeft", Key::Left},
        {"home", Key::Home},
        {"End", Key::End},
        {"tab", Key::Tab},
        {"F12", Key::F12},
        {"shift", Key::LeftShift},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

TEST(KeyTest, UnknownNamesAreNone) {
    // The whole text has to match: "aa" and "10" merely begin with a valid name, and the space in
    // " a" isn't trimmed.
    for (const char* name : {"", "none", "spacebar", "f13", "aa", " a", "10"})
        EXPECT_EQ(KeyFromName(name), Key::None) << '"' << name << '"';
    EXPECT_EQ(KeyName(Key::None), "none");
}
