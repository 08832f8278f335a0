/*
 * Asks the browser to store the in-memory files after a change, and tells whether that is still
 * running. Off the web, Changed does nothing.
 */
#include "engine/core/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The page mounts the browser's storage (web/pre.js); Module.qvStorage counts the syncs for the page.
EM_JS(void, qv_storage_sync, (), {
    const s =
        Module.qvStorage || (Module.qvStorage = {syncing : false, again : false, synced : 0, failed : 0});
    if (s.syncing) {
        // However many changes arrive during a sync, one flag is enough, because the next run
        // covers them all.
        s.again = true;
        return;
    }
    s.syncing = true;
    const run = function() {
        // False saves from memory to the storage; true would load in the other direction.
        FS.syncfs(
            false, function(error) {
                if (error) {
                    s.failed++;
                    console.error("Quorvia: the browser's storage did not take the save: " + error);
                }
                // The syncing flag stays set through the extra run, so Syncing reports no gap
                // between the two.
                if (s.again) {
                    s.again = false;
                    run();
                    return;
                }
                s.syncing = false;
                s.synced++;
            });
    };
    run();
});

EM_JS(int, qv_storage_syncing, (), { return Module.qvStorage && Module.qvStorage.syncing ? 1 : 0; });
#endif

namespace qv {

void PersistentStorage::Changed() {
#ifdef __EMSCRIPTEN__
    qv_storage_sync();
#endif
}

bool PersistentStorage::Syncing() {
#ifdef __EMSCRIPTEN__
    return qv_storage_syncing() != 0;
#else
    return false;
#endif
}

}  // namespace qv
