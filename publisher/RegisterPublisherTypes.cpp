/*
 * Registers the engine, gameplay and publisher types in one call, the engine's first and the
 * publisher's last.
 */
#include "publisher/RegisterPublisherTypes.h"

#include "engine/RegisterEngineTypes.h"
#include "engine/core/Reflection.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "publisher/client/ActivitySlot.h"
#include "publisher/client/ApiClient.h"
#include "publisher/client/EntryGame.h"
#include "publisher/client/GiftProductTable.h"
#include "publisher/taptap/AntiAddictionPause.h"
#include "publisher/taptap/TapTapService.h"
#include "publisher/taptap/standin/StandInDialog.h"

namespace qv {

void RegisterPublisherTypes() {
    // The lambda runs as the initialiser of a local static, so only the first call registers; a
    // second thread arriving meanwhile waits until it has finished.
    static const bool registered = [] {
        RegisterEngineTypes();
        RegisterGameplayTypes();  // gift codes credit the game's resources
        // entry
        RegisterComponent<Velmet::ActivitySlot>();
        RegisterComponent<Velmet::EntryGame>();
        RegisterStruct<Velmet::GiftProduct>();
        RegisterAsset<Velmet::GiftProductTable>();
        // taptap
        RegisterComponent<taptap::AntiAddictionPause>();
        RegisterComponent<taptap::TapTapService>();
        RegisterComponent<taptap::StandInDialog>();
        // web
        RegisterComponent<Velmet::ApiClient>();
        // The value carries no result; it only gives the static something to hold.
        return true;
    }();
    (void)registered;
}

}  // namespace qv
