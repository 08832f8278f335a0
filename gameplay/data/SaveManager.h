#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BackgroundFileWriter.h"
#include "engine/core/DefinitionAsset.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/data/SaveData.h"
#include "gameplay/data/SaveUpgrader.h"
#include "gameplay/data/Saveable.h"

namespace qv {

// Restores every saveable value from "gamedata.json" in the persistent data folder and writes them all
// back. Asset menu: "QuorviaEngine/Data/SaveManager".
//
// Nothing of the player's file is lost on the way:
// - a save asked for before the restore has completed writes nothing, so values that were never
//   restored cannot overwrite the file;
// - entries of GUIDs this version does not know (also those holding states of types it does not know),
//   and the version number of a file from a newer version, are written back as they were read;
// - an entry that cannot be read (or holds the wrong kind for its value) only resets its own value, and a
//   copy of the file as read is kept aside; a file that cannot be read at all is moved aside and the
//   values take their initial values;
// - the file is written through a temporary file that is flushed and renamed, and a save path that is a
//   directory, a pipe or a device is never read nor replaced;
// - a value that had to be repaired on the way in (a negative balance, saved indices the database does
//   not hold) counts as a change to be saved at once, and the file as read is kept aside.
// RestoreCompleted is raised at the end of every restore.
class SaveManager : public DefinitionAsset {
  public:
    static constexpr int SAVE_VERSION = 0;
    static constexpr const char* kFileName = "gamedata.json";

    SaveManager();

    // Loading the asset: the save path follows the persistent data folder, a temporary file left by an
    // interrupted save is removed, and two saveables with one GUID fail the load with a ContentError.
    void OnEnable() override;

    void RestoreAll();
    // Returns false (the reason logged) when nothing was written: before the first restore, or when the
    // file could not be written. Waits for a background save under way, and writes after it.
    bool SaveAll();
    // Captures and lays out the values now, and writes the file on a thread of its own, so the frame does
    // not wait for the disk. False when nothing was captured (before the first restore); a failed write is
    // logged by the next ReportBackgroundSaves.
    bool SaveAllInBackground();
    // Logs the background saves that failed since the last call.
    void ReportBackgroundSaves();
    void WaitForBackgroundSaves();
    uint64_t FilesWritten() const;
    bool Restored() const { return _restored; }

    // Counts of the changes of the saveables since the last restore, not counting the restore itself;
    // the second counts those of values that are saved at once (and repairs of what the file held).
    uint64_t Changes() const { return _changes; }
    uint64_t AtOnceChanges() const { return _atOnceChanges; }

    const std::string& SavePath() const { return _savePath; }
    const std::vector<Saveable<>*>& Saveables() const { return _saveables; }
    // Of two saveables with one GUID the later is a content error, logged: it plays from its initial value
    // and is never saved, so that it cannot take the other's entry.
    void SetSaveables(std::vector<Saveable<>*> saveables);
    // The bytes of the last file written.
    const std::string& LastWritten() const { return _buffer; }

    Event<> RestoreCompleted;

  private:
    enum class FileState { Missing, Read, Unreadable, Refused };

    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SaveManager>& b) { b.Field("_saveables", &SaveManager::_saveables); }
    FileState ReadSaveFile(SaveData& parsed, std::string& bytes, std::vector<std::string>& problems);
    // Adds to problems when the saved state could not be used.
    void RestoreOne(Saveable<>& saveable, const SaveState* saved, std::vector<std::string>& problems);
    void KeepWhatIsNotRestored(const SaveData& parsed);
    void SetAsideTwinGuids();
    bool IsSetAside(const Saveable<>* saveable) const;
    bool Capture();
    void FollowChanges(bool follow);
    void SaveableChanged(Saveable<>& saveable);
    void SaveableRepaired(Saveable<>& saveable);

    std::vector<Saveable<>*> _saveables;
    // Those of _saveables whose GUID an earlier one has.
    std::vector<const Saveable<>*> _setAside;
    SaveData _saveData;
    std::unique_ptr<SaveUpgrader> _saveUpgrader;
    std::string _savePath;
    std::string _buffer;
    std::unique_ptr<BackgroundFileWriter> _writer;
    bool _restored = false;
    bool _restoring = false;
    // The file as the restore read it, while no copy of it is kept aside: a value repaired later (a
    // lookup loaded with a level) keeps it aside then.
    std::string _asRead;
    uint64_t _changes = 0;
    uint64_t _atOnceChanges = 0;
};

}  // namespace qv
