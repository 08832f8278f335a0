/*
 * Registers the engine's types, then the publisher's components, once per process however often it
 * is called.
 */
#include "publisher/RegisterPublisherTypes.h"

#include "engine/RegisterEngineTypes.h"
#include "engine/core/Reflection.h"
#include "publisher/entry/ActivitySlot.h"
#include "publisher/entry/EntryGame.h"
#include "publisher/taptap/AntiAddictionPause.h"
#include "publisher/taptap/TapTapService.h"
#include "publisher/taptap/standin/StandInDialog.h"
#include "publisher/web/ApiClient.h"

namespace qv {

void RegisterPublisherTypes() {
    // The work sits in a static's initializer, which C++ runs on the first call only; a second
    // thread calling meanwhile waits until it is done.
    static const bool registered = [] {
        RegisterEngineTypes();
        // entry
        RegisterComponent<Velmet::ActivitySlot>();
        RegisterComponent<Velmet::EntryGame>();
        // taptap
        RegisterComponent<AntiAddictionPause>();
        RegisterComponent<TapTapService>();
        RegisterComponent<taptap::StandInDialog>();
        // web
        RegisterComponent<Velmet::ApiClient>();
        return true;
    }();
    (void)registered;
}

}  // namespace qv
