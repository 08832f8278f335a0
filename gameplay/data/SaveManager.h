#pragma once
#include <memory>
#include <string>
#include <vector>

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
// - entries of GUIDs this version does not know, and the version number of a file from a newer version,
//   are written back as they were read;
// - an entry that cannot be read (or holds the wrong kind for its value) only resets its own value, and a
//   copy of the file as read is kept aside; a file that cannot be read at all is moved aside and the
//   values take their initial values;
// - the file is written through a temporary file that is flushed and renamed, and a save path that is a
//   directory, a pipe or a device is never read nor replaced.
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
    // file could not be written.
    bool SaveAll();
    bool Restored() const { return _restored; }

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

    std::vector<Saveable<>*> _saveables;
    // Those of _saveables whose GUID an earlier one has.
    std::vector<const Saveable<>*> _setAside;
    SaveData _saveData;
    std::unique_ptr<SaveUpgrader> _saveUpgrader;
    std::string _savePath;
    std::string _buffer;
    bool _restored = false;
};

}  // namespace qv
