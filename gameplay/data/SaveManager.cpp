/*
 * Restores a list of saveable values from the save file and writes them back, at once or in the
 * background. RestoreAll reads the file, gives each saveable its saved state or its default, and
 * builds _saveData, the record that later saves fill in. Capture refreshes that record and lays it
 * out in _buffer for SaveAll and SaveAllInBackground, and it refuses until a restore has run.
 * Between saves, the subscribed handlers count changes in _changes and _atOnceChanges. Saveables
 * that repeat another's GUID are kept in _setAside and stay out of both directions.
 */
#include "gameplay/data/SaveManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/AssetCache.h"
#include "engine/core/ContentError.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/LogSummary.h"
#include "gameplay/data/InvalidCastError.h"
#include "gameplay/data/SaveFileReader.h"
#include "gameplay/data/SaveFileWriter.h"
#include "gameplay/data/SaveFormatError.h"

namespace qv {
namespace {

// Falls back from the path to the name and then to a fixed phrase, so that a message never names
// an asset by an empty string.
std::string Describe(const DefinitionAsset& asset) {
    if (!asset.Path().empty()) return asset.Path();
    return asset.Name().empty() ? std::string("an unnamed saveable") : asset.Name();
}

}  // namespace

SaveManager::SaveManager()
    : _saveUpgrader(std::make_unique<SaveUpgrader>()), _writer(std::make_unique<BackgroundFileWriter>()) {}

void SaveManager::OnEnable() {
    FollowChanges(true);
    _savePath = (std::filesystem::path(Application::PersistentDataPath()) / kFileName).string();
    if (file::RemoveStaleTemporary(_savePath))
        Log::Info("Removed " + file::TemporaryPathFor(_savePath) + ", left by a save that was cut short.",
                  this);
    // Repeated in SetSaveables, since the twins depend on the list as it stands.
    SetAsideTwinGuids();
}

void SaveManager::SetSaveables(std::vector<Saveable<>*> saveables) {
    // The old list is unsubscribed before it is replaced; afterwards its saveables could no longer
    // be reached and would go on reporting here.
    FollowChanges(false);
    _saveables = std::move(saveables);
    FollowChanges(true);
    SetAsideTwinGuids();
}

void SaveManager::FollowChanges(bool follow) {
    for (Saveable<>* s : _saveables) {
        if (!s) continue;
        // StateChanged stands for both events, which are subscribed and unsubscribed together. The
        // check keeps a saveable that is listed twice, or followed again by OnEnable, from being
        // counted twice for one change.
        const bool following = s->StateChanged.IsSubscribed<&SaveManager::SaveableChanged>(this);
        if (follow && !following) {
            s->StateChanged.Subscribe<&SaveManager::SaveableChanged>(this);
            s->Repaired.Subscribe<&SaveManager::SaveableRepaired>(this);
        }
        if (!follow && following) {
            s->StateChanged.Unsubscribe<&SaveManager::SaveableChanged>(this);
            s->Repaired.Unsubscribe<&SaveManager::SaveableRepaired>(this);
        }
    }
}

void SaveManager::SaveableChanged(Saveable<>& saveable) {
    // Values set by RestoreAll are not changes to save, and a set-aside twin is never written, so
    // neither counts.
    if (_restoring || IsSetAside(&saveable)) return;
    ++_changes;
    if (saveable.SaveAtOnce()) ++_atOnceChanges;
}

// A repair during the restore is found by the restore itself; one later saves the repaired value at once
// and keeps the file as read aside, so that nothing of it is lost (the indices may be a newer version's).
void SaveManager::SaveableRepaired(Saveable<>& saveable) {
    if (_restoring || IsSetAside(&saveable)) return;
    ++_atOnceChanges;
    // Empty when no file was read, when the restore already dealt with a copy, or when an earlier
    // repair did. Clearing it below limits this to one copy per restore.
    if (_asRead.empty()) return;
    const std::string aside = file::KeepCopyAside(_savePath, _asRead);
    Log::Info("'" + saveable.GetGuid() + "' held saved values that were repaired; it is saved repaired" +
                  (aside.empty() ? "." : ", and the file as read is kept as " + aside + "."),
              this);
    _asRead.clear();
}

// The first saveable in list order keeps a GUID and later ones with the same GUID are set aside.
// With A and B sharing a GUID, the list A, B, A sets only B aside: the second A is the same
// object, not a twin. Empty GUIDs are not compared.
void SaveManager::SetAsideTwinGuids() {
    const std::vector<const Saveable<>*> before = std::move(_setAside);  // said once only
    _setAside.clear();
    std::unordered_map<std::string_view, const Saveable<>*> seen;
    for (size_t i = 0; i < _saveables.size(); ++i) {
        const Saveable<>* s = _saveables[i];
        if (!s || s->GetGuid().empty()) continue;
        const auto [it, added] = seen.emplace(s->GetGuid(), s);
        if (added || it->second == s) continue;
        _setAside.push_back(s);
        // Still set aside again, but already reported by an earlier call.
        if (std::find(before.begin(), before.end(), s) != before.end()) continue;
        const ContentError error(Path().empty() ? std::string() : AssetCache::AssetFile(Path()),
                                 "asset '" + Name() + "' (SaveManager)",
                                 "_saveables[" + std::to_string(i) + "]",
                                 "'" + Describe(*it->second) + "' and '" + Describe(*s) +
                                     "' have the same GUID \"" + s->GetGuid() + "\"; '" + Describe(*s) +
                                     "' is not saved and starts from its initial value at every start");
        Log::Error(std::string("Content error: ") + error.what(), this);
    }
}

bool SaveManager::IsSetAside(const Saveable<>* saveable) const {
    return std::find(_setAside.begin(), _setAside.end(), saveable) != _setAside.end();
}

void SaveManager::RestoreAll() {
    SaveData parsed;
    std::string bytes;
    std::vector<std::string> problems;
    const bool read = ReadSaveFile(parsed, bytes, problems) == FileState::Read;
    {
        // The block ends the summary's life before the restore below logs messages of its own.
        LogSummary summary(LogLevel::Error, "problems of the save file " + _savePath, this);
        for (const std::string& problem : problems)
            summary.Add("The save file " + _savePath + ": " + problem + ".");
    }
    // What changed before is overwritten now: only repairs of what is read count from here.
    _changes = 0;
    _atOnceChanges = 0;
    // Keeps the two handlers quiet while states are being put in; RestoreAll detects repairs
    // itself by comparing values.
    _restoring = true;
    std::vector<std::string> repaired;
    for (Saveable<>* saveable : _saveables) {
        if (!saveable) {
            Log::Error("SaveManager has an empty entry in its saveables", this);
            continue;
        }
        // A set-aside twin gets no saved state and so takes its default; otherwise it would take
        // the entry that belongs to the first holder of the GUID.
        const bool own = read && !IsSetAside(saveable);
        const SaveState* saved = own ? parsed.Saves.Find(saveable->GetGuid()) : nullptr;
        if (saved && saved->AsUnknown()) {
            // A newer version's kind of state for a value this version holds otherwise.
            problems.push_back(saveable->GetGuid());
            Log::Error("The save file " + _savePath + ": the entry \"" + saveable->GetGuid() +
                           "\" was left out (a state of the type \"" + saved->AsUnknown()->type +
                           "\", which this version of the game does not know); it takes its initial value.",
                       this);
            // With no saved state, RestoreOne goes straight to the default value.
            saved = nullptr;
        }
        RestoreOne(*saveable, saved, problems);
        // What took the saved state but holds another value was repaired on the way in.
        if (saved && !saved->IsAbsent() && saved->GetKind() == saveable->CaptureState().GetKind() &&
            !saved->SameAs(saveable->CaptureState()))
            repaired.push_back(saveable->GetGuid());
    }
    _restoring = false;
    // By now problems holds the reader's findings as well as the GUIDs of states that were unknown
    // or of the wrong kind. One of them is enough to keep a copy, because the next save writes
    // other values for those entries.
    if (read && !problems.empty()) {
        const std::string aside = file::KeepCopyAside(_savePath, bytes);
        Log::Error("Some of the save file could not be restored; everything else was. " +
                       (aside.empty() ? "The file as read could not be copied aside."
                                      : "The file as read is kept as " + aside + "."),
                   this);
    } else if (!repaired.empty()) {
        const std::string aside = file::KeepCopyAside(_savePath, bytes);
        // Names the first repaired value and counts the rest: three repaired values give the first
        // GUID "and 1 more" than one, that is "and 2 more".
        Log::Info("The save file held values that were repaired ('" + repaired.front() + "'" +
                      (repaired.size() > 1 ? " and " + std::to_string(repaired.size() - 1) + " more" : "") +
                      "); they are saved repaired" +
                      (aside.empty() ? "." : ", and the file as read is kept as " + aside + "."),
                  this);
    }
    // The handlers ignored the repairs during the restore, so they are counted here, as one change
    // however many values were repaired.
    if (!repaired.empty()) {
        ++_changes;
        ++_atOnceChanges;
    }
    // Kept only after a restore without problems or repairs, for SaveableRepaired to copy aside
    // later. The bytes are moved out, so this must come after the copies made above.
    _asRead = read && problems.empty() && repaired.empty() ? std::move(bytes) : std::string();
    // Taken before the upgrader is handed the record, so this is the number the file itself held.
    const int32_t version = read ? parsed.Version : SAVE_VERSION;
    if (version > SAVE_VERSION)
        Log::Warning("The save file comes from a newer version of the game (save version " +
                         std::to_string(version) + "; this one writes " + std::to_string(SAVE_VERSION) +
                         "): its version number and the entries this version does not know are kept.",
                     this);
    if (read) _saveUpgrader->CheckAndUpgrade(parsed, SAVE_VERSION);
    KeepWhatIsNotRestored(parsed);
    // The version never goes down: if SAVE_VERSION were 5, a file of version 3 would be written as
    // 5 and one of version 7 would stay 7.
    _saveData.Version = std::max(version, static_cast<int32_t>(SAVE_VERSION));
    // Set before the event is raised, so that a listener that saves gets past the check in
    // Capture.
    _restored = true;
    RestoreCompleted.Raise();
}

// The record to write: one entry per saveable in list order (captured at each save), then every other
// entry of the file as it was read, so that values of other versions of the game survive.
void SaveManager::KeepWhatIsNotRestored(const SaveData& parsed) {
    _saveData.Saves.Clear();
    // The empty states only claim the places; Capture replaces them. With saveables a and b and a
    // file holding c and a, the record becomes a, b, c.
    for (const Saveable<>* saveable : _saveables)
        if (saveable && !saveable->GetGuid().empty()) _saveData.Saves.Set(saveable->GetGuid(), SaveState());
    // An entry whose GUID belongs to a saveable is not carried over, even if its state could not
    // be restored. Such a state survives only in the copy kept aside.
    for (const auto& [guid, state] : parsed.Saves.Entries())
        if (!_saveData.Saves.Contains(guid)) _saveData.Saves.Set(guid, state);
}

SaveManager::FileState SaveManager::ReadSaveFile(SaveData& parsed, std::string& bytes,
                                                 std::vector<std::string>& problems) {
    // Missing covers both an unset path and an absent file, neither of which is logged as an
    // error. Only Read lets the caller use parsed and bytes.
    if (_savePath.empty()) return FileState::Missing;
    if (const char* kind = file::SpecialKind(_savePath)) {
        Log::Error("The save path " + _savePath + " is " + kind +
                       ", not a file: it is neither read nor replaced, and the game starts from the initial "
                       "values.",
                   this);
        return FileState::Refused;
    }
    if (!file::Exists(_savePath)) return FileState::Missing;
    std::string error;
    try {
        std::optional<std::string> text = file::ReadAll(_savePath, &error);
        // A failed read is turned into the same error as a bad layout, so both end in the handling
        // below.
        if (!text) throw SaveFormatError(error);
        bytes = std::move(*text);
        parsed = SaveFileReader::Read(bytes, problems);
        return FileState::Read;
    } catch (const SaveFormatError& e) {
        error = e.what();
    }
    // The reader may have noted single entries before it gave up. They are dropped, since the one
    // message below covers the whole file.
    problems.clear();
    parsed = SaveData();
    // Moves the file itself, unlike KeepCopyAside, so the next save does not write over it.
    const std::string aside = file::KeepAside(_savePath);
    Log::Error("The save file " + _savePath + " could not be read (" + error + "). " +
                   (aside.empty() ? "It could not be moved aside" : "It was kept as " + aside) +
                   "; the game starts from the initial values.",
               this);
    return FileState::Unreadable;
}

void SaveManager::RestoreOne(Saveable<>& saveable, const SaveState* saved,
                             std::vector<std::string>& problems) {
    // Without a saved state the default below is used. A state of the wrong kind also falls
    // through to it, while another exception is logged and ends the attempt.
    if (saved) {
        try {
            saveable.RestoreState(*saved);
            return;
        } catch (const InvalidCastError& e) {
            // The entry makes the list non-empty, which is what leads RestoreAll to keep a copy of
            // the file. The text is not logged from there, hence the message here.
            problems.push_back(saveable.GetGuid());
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

// Captures every value and lays the file out in _buffer; false when nothing may be written yet.
bool SaveManager::Capture() {
    if (!_restored) {
        // Values that were never restored hold nothing of the player's: the file keeps what it has.
        Log::Info("The save is not written before it has been restored.", this);
        return false;
    }
    if (_savePath.empty()) {
        Log::Error("The save file could not be written (the save path is not set).", this);
        return false;
    }
    for (Saveable<>* saveable : _saveables) {
        // A twin shares its GUID with the first holder, so capturing it would overwrite that one's
        // value in the record.
        if (!saveable || IsSetAside(saveable)) continue;
        if (saveable->GetGuid().empty()) {
            Log::Error("A saveable value without a GUID is not saved", saveable);
            continue;
        }
        _saveData.Saves.Set(saveable->GetGuid(), saveable->CaptureState());
    }
    // The writer appends, so the previous text must go first; the string can be reused from save
    // to save.
    _buffer.clear();
    SaveFileWriter::Write(_saveData, _buffer);
    return true;
}

bool SaveManager::SaveAll() {
    // Errors of earlier background writes are logged first, so they appear before the outcome of
    // this save.
    ReportBackgroundSaves();
    if (!Capture()) return false;
    std::string error;
    if (_writer->WriteNow(_savePath, _buffer, &error)) return true;
    Log::Error("The save file could not be written (" + error + "); the previous save is kept.", this);
    return false;
}

// True means only that the text was captured and handed to the writer. A write that fails later is
// logged by the next save or by WaitForBackgroundSaves.
bool SaveManager::SaveAllInBackground() {
    ReportBackgroundSaves();
    if (!Capture()) return false;
    _writer->Write(_savePath, _buffer);
    return true;
}

void SaveManager::ReportBackgroundSaves() {
    // Taking the errors empties the writer's list, so each is logged once.
    for (const std::string& error : _writer->TakeErrors())
        Log::Error("The save file could not be written (" + error + "); the previous save is kept.", this);
}

void SaveManager::WaitForBackgroundSaves() {
    // Waiting comes first, so that errors of the last pending writes are reported too.
    _writer->WaitIdle();
    ReportBackgroundSaves();
}

uint64_t SaveManager::FilesWritten() const {
    return _writer->FilesWritten();
}

}  // namespace qv
