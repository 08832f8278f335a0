/*
 * Answers static input queries by forwarding each one to the running engine's InputState service.
 * Every query fetches the state again through State() and falls back to false, a zero position or
 * empty text when there is no engine instance.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"

namespace qv {

InputState* Input::State() {
    return Engine::HasInstance() ? &Engine::Instance().Service<InputState>() : nullptr;
}

bool Input::GetPointerDown() {
    const InputState* s = State();
    return s && s->PointerDown();
}

bool Input::GetPointer() {
    const InputState* s = State();
    return s && s->PointerHeld();
}

bool Input::GetPointerUp() {
    const InputState* s = State();
    return s && s->PointerUp();
}

Vec2 Input::PointerPosition() {
    const InputState* s = State();
    return s ? s->PointerPosition() : Vec2(0.f);
}

bool Input::GetKeyDown(Key key) {
    const InputState* s = State();
    return s && s->KeyDown(key);
}

bool Input::GetKey(Key key) {
    const InputState* s = State();
    return s && s->KeyHeld(key);
}

bool Input::GetKeyUp(Key key) {
    const InputState* s = State();
    return s && s->KeyUp(key);
}

// The view points into the state's own buffer, which the next input phase clears, so copy text
// that must last longer.
std::string_view Input::TextEntered() {
    const InputState* s = State();
    return s ? s->TextEntered() : std::string_view();
}

}  // namespace qv
