#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qv {
class GameObject;
template <class T>
class TypeBuilder;
struct TypeAccess;
}  // namespace qv

namespace qv::taptap {

// Connects the game to the TapTap platform: sets the SDK up when created (core, account login and
// the anti-addiction service, for the mainland-China region), signs the player in when Login is called
// (a control binds it), then starts the anti-addiction checks for that account. `gameBar` is hidden on
// the first frame and shown after every login attempt. The client token is not a content field: it
// comes from TapTapSettings.
class TapTapService final : public Component {
  public:
    const char* TypeName() const override { return "TapTapService"; }

    // The SDK's set-up, in order: core, login module, anti-addiction callback, anti-addiction service,
    // its active configuration.
    void Init();
    // Starts the account login as a background operation and returns at once.
    void Login();
    // Starts the anti-addiction checks for the signed-in account. Throws the SDK's failure.
    void QuickAntiAddiction(const std::string& userIdentifier);

    void OnCreate() override;
    void OnStart() override;

    Ref<GameObject> gameBar;
    std::string client_id;
    std::string client_token;
    std::string server_url;

  private:
    friend struct qv::TypeAccess;
    static void Reflect(TypeBuilder<TapTapService>& b);
    Routine LoginRoutine();
};

}  // namespace qv::taptap
