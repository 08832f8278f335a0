#pragma once

namespace qv {

// What keeps the persistent data folder. On the desktop it is the disk, and a finished file::WriteAtomic
// is already durable. On the web it is the browser's IndexedDB, mounted at the data folder: files live in
// memory and reach the browser's storage when synced, so every finished write starts a sync (one at a
// time; writes during a sync are synced right after it). A tab closed after a save loses nothing.
class PersistentStorage {
  public:
    // A file of the folder was written, renamed or removed.
    static void Changed();
    // Whether a sync to the browser's storage is under way (always false on the desktop).
    static bool Syncing();
};

}  // namespace qv
