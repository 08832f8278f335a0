#include "gameplay/data/SaveManager.h"

#include <exception>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "gameplay/data/InvalidCastError.h"
#include "gameplay/data/SaveFileReader.h"
#include "gameplay/data/SaveFileWriter.h"
#include "gameplay/data/SaveFormatError.h"

namespace qv {

QV_REGISTER_ASSET(SaveManager)

SaveManager::SaveManager() : _saveUpgrader(std::make_unique<SaveUpgrader>()) {}

void SaveManager::OnEnable() {
    _savePath = (std::filesystem::path(Application::PersistentDataPath()) / kFileName).string();
}

void SaveManager::RestoreAll() {
    SaveData parsed;
    const bool haveFile = ReadSaveFile(parsed);
    for (Saveable<>* saveable : _saveables) {
        if (!saveable) {
            Log::Error("SaveManager has an empty entry in its saveables", this);
            continue;
        }
        RestoreOne(*saveable, haveFile ? parsed.Saves.Find(saveable->GetGuid()) : nullptr);
    }
    if (haveFile) _saveUpgrader->CheckAndUpgrade(parsed, SAVE_VERSION);
    RestoreCompleted.Raise();
}

bool SaveManager::ReadSaveFile(SaveData& parsed) {
    if (_savePath.empty() || !file::Exists(_savePath)) return false;
    std::string error;
    try {
        std::optional<std::string> bytes = file::ReadAll(_savePath, &error);
        if (!bytes) throw SaveFormatError(error);
        parsed = SaveFileReader::Read(*bytes);
        return true;
    } catch (const SaveFormatError& e) {
        error = e.what();
    }
    const std::string aside = file::KeepAside(_savePath);
    Log::Error("The save file " + _savePath + " could not be read (" + error + "). " +
                   (aside.empty() ? "It could not be moved aside" : "It was kept as " + aside) +
                   "; the game starts from the initial values.",
               this);
    return false;
}

void SaveManager::RestoreOne(Saveable<>& saveable, const SaveState* saved) {
    if (saved) {
        try {
            saveable.RestoreState(*saved);
            return;
        } catch (const InvalidCastError& e) {
            Log::Error(std::string("The saved state of '") + saveable.GetGuid() + "' is of the wrong kind (" +
                           e.what() + "); it takes its initial value.",
                       this);
        } catch (const std::exception& e) {
            Log::Error("Restoring '" + saveable.GetGuid() + "' failed: " + e.what(), this);
            return;
        }
    }
    try {
        saveable.RestoreState(saveable.GetDefaultValue());
    } catch (const std::exception& e) {
        Log::Error("Restoring '" + saveable.GetGuid() + "' failed: " + e.what(), this);
    }
}

bool SaveManager::SaveAll() {
    for (Saveable<>* saveable : _saveables) {
        if (!saveable) continue;
        if (saveable->GetGuid().empty()) {
            Log::Error("A saveable value without a GUID is not saved", saveable);
            continue;
        }
        _saveData.Saves.Set(saveable->GetGuid(), saveable->CaptureState());
    }
    _saveData.Version = SAVE_VERSION;
    _buffer.clear();
    SaveFileWriter::Write(_saveData, _buffer);
    std::string error;
    if (_savePath.empty()) error = "the save path is not set";
    if (error.empty() && file::WriteAtomic(_savePath, _buffer, &error)) return true;
    Log::Error("The save file could not be written (" + error + "); the previous save is kept.", this);
    return false;
}

}  // namespace qv
