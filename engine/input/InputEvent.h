#pragma once
#include <string>

#include "engine/core/MathUtil.h"
#include "engine/input/Key.h"
#include "engine/input/PointerAction.h"

namespace qv {

// One thing that happened at the keyboard or pointer, as queued by a window or a script.
struct InputEvent {
    enum class Kind : uint8_t { Pointer, Key, Text };

    Kind kind = Kind::Pointer;
    PointerAction pointer = PointerAction::Move;
    Vec2 position{0.f};  // pointer events: screen pixels from the bottom-left corner
    Key key = Key::None;
    bool down = false;  // key events
    std::string text;   // text events: UTF-8

    static InputEvent Pointer(PointerAction action, Vec2 position) {
        InputEvent e;
        e.kind = Kind::Pointer;
        e.pointer = action;
        e.position = position;
        return e;
    }
    static InputEvent KeyChange(Key key, bool down) {
        InputEvent e;
        e.kind = Kind::Key;
        e.key = key;
        e.down = down;
        return e;
    }
    static InputEvent Text(std::string utf8) {
        InputEvent e;
        e.kind = Kind::Text;
        e.text = std::move(utf8);
        return e;
    }
};

}  // namespace qv
