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
// The file is written through a temporary file that is flushed and renamed, so a failed write leaves the
// previous save intact. A file that cannot be read is kept aside under a new name and the values take
// their initial values; an entry of the wrong kind only resets its own value. RestoreCompleted is raised
// at the end of every restore.
class SaveManager : public DefinitionAsset {
  public:
    static constexpr int SAVE_VERSION = 0;
    static constexpr const char* kFileName = "gamedata.json";

    SaveManager();

    // Loading the asset: the save path follows the persistent data folder.
    void OnEnable() override;

    void RestoreAll();
    // Returns false (the failure logged) when the file could not be written.
    bool SaveAll();

    const std::string& SavePath() const { return _savePath; }
    const std::vector<Saveable<>*>& Saveables() const { return _saveables; }
    void SetSaveables(std::vector<Saveable<>*> saveables) { _saveables = std::move(saveables); }
    // The bytes of the last file written.
    const std::string& LastWritten() const { return _buffer; }

    Event<> RestoreCompleted;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<SaveManager>& b) { b.Field("_saveables", &SaveManager::_saveables); }
    bool ReadSaveFile(SaveData& parsed);
    void RestoreOne(Saveable<>& saveable, const SaveState* saved);

    std::vector<Saveable<>*> _saveables;
    SaveData _saveData;
    std::unique_ptr<SaveUpgrader> _saveUpgrader;
    std::string _savePath;
    std::string _buffer;
};

}  // namespace qv
