/*
 * Turns the platform's current play permission into a frozen clock and a visible panel. The update
 * reads the permission afresh and moves between two states, running and stopped, through Stop and
 * Resume; disabling the component while stopped also goes through Resume. Both share the saved
 * time scale, taken on entering the stopped state and put back on leaving it. Signing in again is
 * only forwarded to the service and does not itself end the stop.
 */
#include "publisher/taptap/AntiAddictionPause.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIText.h"
#include "publisher/taptap/TapPlatform.h"
#include "publisher/taptap/TapTapService.h"
#include "publisher/taptap/sdk/TapSdk.h"

namespace qv::taptap {

void AntiAddictionPause::Reflect(TypeBuilder<AntiAddictionPause>& b) {
    b.Field("panel", &AntiAddictionPause::panel);
    b.Field("message", &AntiAddictionPause::message);
    b.Field("service", &AntiAddictionPause::service);
    b.Method<&AntiAddictionPause::SignInAgain>("SignInAgain");
}

void AntiAddictionPause::SetService(TapTapService* s) {
    service.Reset(s);
}

void AntiAddictionPause::SignInAgain() {
    if (TapTapService* s = service.get()) {
        s->Login();
    } else {
        Log::Error("AntiAddictionPause has no TapTapService to sign in with", this);
    }
}

void AntiAddictionPause::SetMessage(UIText* text) {
    message.Reset(text);
}

void AntiAddictionPause::OnCreate() {
    if (GameObject* p = panel.get()) {
        p->SetActive(false);
    } else {
        Log::Error("AntiAddictionPause has no panel to show while play is stopped", this);
    }
}

void AntiAddictionPause::OnUpdate() {
    const taptap::PlayPermission& permission = TapPlatform::Sdk().CurrentPlayPermission();
    if (permission.allowed) {
        if (_stopped) Resume();
        return;
    }
    // A different code while already stopped runs Stop again, which refreshes the text and leaves
    // the saved scale alone.
    if (!_stopped || permission.code != _code) {
        Stop(permission.code, permission.message);
    } else if (Time::TimeScale() != 0.f) {
        // With play stopped at scale 1, another part setting 0.5 is caught here: 0.5 is kept for
        // Resume and time goes back to 0.
        _resume_scale = Time::TimeScale();
        Time::SetTimeScale(0.f);
    }
}

// Leaving the scene while stopped must not leave the next one frozen; its own pause stops it again.
void AntiAddictionPause::OnDisable() {
    if (_stopped) Resume();
}

void AntiAddictionPause::Stop(int code, const std::string& text) {
    // Only the first stop saves the scale. Saving on a repeat would store the 0 set here, and
    // Resume would then leave time standing still.
    if (!_stopped) {
        _resume_scale = Time::TimeScale();
        Time::SetTimeScale(0.f);
    }
    _stopped = true;
    _code = code;
    if (UIText* label = message.get()) label->SetText(text);
    if (GameObject* p = panel.get()) p->SetActive(true);
}

void AntiAddictionPause::Resume() {
    _stopped = false;
    _code = 0;
    Time::SetTimeScale(_resume_scale);
    if (GameObject* p = panel.get()) p->SetActive(false);
}

}  // namespace qv::taptap
