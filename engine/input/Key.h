#pragma once
#include <cstdint>
#include <string_view>

namespace qv {

// Keyboard keys the game and its tools read. Letters and digits are contiguous so that windows and
// scripts can map them by offset.
enum class Key : uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Space,
    Enter,
    Escape,
    Backspace,
    Delete,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The key named as in input scripts ("a", "7", "space", "enter" or "return", "escape" or "esc",
// "backspace", "delete", "left", "f5", ...), case-insensitive; Key::None when there is no such key.
Key KeyFromName(std::string_view name);
// The canonical script name of a key ("none" for Key::None).
std::string_view KeyName(Key key);

}  // namespace qv
