/*
 * Keeps one process-wide list of active blockers, shared by all channels. Enabling a blocker adds
 * it and hides the joystick; disabling removes it and shows the joystick if no other entry uses
 * that channel.
 */
#include "gameplay/actors/JoystickBlocker.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "gameplay/actors/InputChannel.h"

namespace qv {

namespace {

std::vector<const JoystickBlocker*>& Blocking() {
    static std::vector<const JoystickBlocker*> blocking;
    return blocking;
}

}  // namespace

void JoystickBlocker::Reflect(TypeBuilder<JoystickBlocker>& b) {
    b.Field("inputChannel", &JoystickBlocker::_inputChannel);
}

void JoystickBlocker::OnCreate() {
    if (!_inputChannel) Log::Error("JoystickBlocker has no input channel", this);
}

void JoystickBlocker::OnEnable() {
    if (!_inputChannel || _blocking) return;
    _blocking = true;
    Blocking().push_back(this);
    // Sent before hiding, so listeners do not keep steering by the last vector.
    _inputChannel->OnJoystickUpdated(Vec2(0.f));
    _inputChannel->OnSetActiveInput(false);
}

void JoystickBlocker::OnDisable() {
    if (!_blocking) return;
    _blocking = false;
    auto& all = Blocking();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // This blocker must already be off the list, or it would match itself. With two panels on one
    // channel, closing the first finds the second and keeps the joystick hidden; closing the
    // second finds none.
    const bool stillBlocked = std::any_of(
        all.begin(), all.end(), [&](const JoystickBlocker* b) { return b->_inputChannel == _inputChannel; });
    if (!stillBlocked) _inputChannel->OnSetActiveInput(true);
}

}  // namespace qv
