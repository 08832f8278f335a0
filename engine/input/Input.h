#pragma once
#include <string_view>

#include "engine/core/MathUtil.h"
#include "engine/input/Key.h"

namespace qv {

class InputState;

// What game code reads about input this frame. Without a running engine every query reads as idle.
class Input {
  public:
    static bool GetPointerDown();  // the primary pointer went down this frame
    static bool GetPointer();      // held (also in the frame it went down)
    static bool GetPointerUp();    // went up this frame
    // Screen pixels from the bottom-left corner.
    static Vec2 PointerPosition();
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // UTF-8 text typed this frame.
    static std::string_view TextEntered();

    static InputState* State();
};

}  // namespace qv
