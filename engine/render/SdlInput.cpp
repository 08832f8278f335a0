/*
 * Translates SDL events into pushes on RealtimeInput, and reports whether an event was taken as
 * input. Handle is the entry point: mouse positions go through PushPoints and finger positions
 * through PushNormalised, since SDL reports them in different units, and both end as pixels with y
 * growing upwards. The finger that acts as the pointer is remembered between calls, so one
 * SdlInput has to see the whole event stream.
 */
#include "engine/render/SdlInput.h"

#include <SDL.h>

#include "engine/input/RealtimeInput.h"
#include "engine/render/Window.h"

namespace qv::render {
namespace {

// Mouse positions come in window points from the top-left corner. The scale is pixels per point,
// or 1 while the window reports no size, which avoids a division by zero. In a window 600 points
// and 1200 pixels high, y = 100 scales to 200 and is pushed as 1200 - 200 = 1000.
void PushPoints(RealtimeInput& input, PointerAction action, float x, float y, const Window& w) {
    const float sx =
        w.PointWidth() > 0 ? static_cast<float>(w.PixelWidth()) / static_cast<float>(w.PointWidth()) : 1.f;
    const float sy =
        w.PointHeight() > 0 ? static_cast<float>(w.PixelHeight()) / static_cast<float>(w.PointHeight()) : 1.f;
    input.PushPointer(action, x * sx, static_cast<float>(w.PixelHeight()) - y * sy);
}

// SDL gives finger positions as fractions of the window, so they need the pixel size but no point
// scale; y = 0.25 in 1200 pixels becomes 900.
void PushNormalised(RealtimeInput& input, PointerAction action, float x, float y, const Window& w) {
    input.PushPointer(action, x * static_cast<float>(w.PixelWidth()),
                      (1.f - y) * static_cast<float>(w.PixelHeight()));
}

}  // namespace

// The three ranges are mapped by offset, so Key must keep its letters, digits and function keys
// contiguous and in SDL's order: SDLK_c is SDLK_a + 2 and becomes Key::A + 2. Other keys need
// their own case, and an unmapped one gives Key::None, which Handle leaves unclaimed.
Key SdlInput::MapKey(int k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

bool SdlInput::Handle(const SDL_Event& e, const Window& window, RealtimeInput& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too; their mouse copies would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            PushPoints(input, e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                       static_cast<float>(e.button.x), static_cast<float>(e.button.y), window);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            PushPoints(input, PointerAction::Move, static_cast<float>(e.motion.x),
                       static_cast<float>(e.motion.y), window);
            return true;
        case SDL_FINGERDOWN:
            if (_finger >= 0) return false;  // only the first finger steers
            _finger = e.tfinger.fingerId;
            PushNormalised(input, PointerAction::Down, e.tfinger.x, e.tfinger.y, window);
            return true;
        case SDL_FINGERMOTION:
            // Once the steering finger lifts, another finger still resting on the screen does not
            // match the cleared id, so it stays ignored until it is lifted and put down again.
            if (e.tfinger.fingerId != _finger) return false;
            PushNormalised(input, PointerAction::Move, e.tfinger.x, e.tfinger.y, window);
            return true;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId != _finger) return false;
            _finger = -1;
            PushNormalised(input, PointerAction::Up, e.tfinger.x, e.tfinger.y, window);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is claimed but not queued, so a held key yields a single press.
            if (e.key.repeat) return true;
            const Key key = MapKey(e.key.keysym.sym);
            if (key == Key::None) return false;
            input.PushKey(key, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT:
            input.PushText(e.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace qv::render
