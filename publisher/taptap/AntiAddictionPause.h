#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class GameObject;
class UIText;
template <class T>
class TypeBuilder;
struct TypeAccess;
}  // namespace qv

namespace qv::taptap {

class TapTapService;

// Stops play while the TapTap anti-addiction service says the signed-in player may not play: the game's
// time stands still (time scale 0) and `panel` (an object below this one) shows the service's message
// in `message`; when the service allows play again the panel goes and time runs at the scale it had.
// Something else setting the time scale meanwhile changes the scale play resumes at, not the pause.
// SignInAgain (for a control on the panel) lets the player sign in with another account through
// `service`.
class AntiAddictionPause final : public Component {
  public:
    const char* TypeName() const override { return "AntiAddictionPause"; }

    bool Stopped() const { return _stopped; }
    void SetPanel(GameObject* p) { panel.Reset(p); }
    void SetMessage(UIText* text);
    void SetService(TapTapService* s);

    void SignInAgain();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

  private:
    friend struct qv::TypeAccess;
    static void Reflect(TypeBuilder<AntiAddictionPause>& b);
    void Stop(int code, const std::string& text);
    void Resume();

    Ref<GameObject> panel;
    Ref<UIText> message;
    Ref<TapTapService> service;
    bool _stopped = false;
    int _code = 0;
    float _resume_scale = 1.f;
};

}  // namespace qv::taptap
