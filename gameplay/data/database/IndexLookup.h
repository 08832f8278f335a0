#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/Log.h"
#include "engine/core/LogSummary.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/data/UniqueIntListVariable.h"
#include "gameplay/data/database/ObjectDatabase.h"

namespace qv {

// Turns a saved list of database indices back into the definitions they name, and keeps that list
// current: it is rebuilt from scratch, in the saved order, on every change of the saved list (Sort raises
// nothing, so it leaves the old order until the next change). Before the save is restored the list has
// no value yet and nothing is available.
template <class T>
class IndexLookup : public DefinitionAsset {
  public:
    // The owned entries, in the order of the saved indices; owned by the lookup, read-only to callers.
    const std::vector<T*>& AvailableObjects() const { return _availableObjects; }

    void OnEnable() override {
        _availableObjects.clear();
        if (!_objectDatabase || !_savedIndex) {
            Log::Error("Index lookup needs _objectDatabase and _savedIndex.", this);
            return;
        }
        _savedIndex->ValueChanged.template Subscribe<&IndexLookup<T>::SavedIndexValueChanged>(this);
        if (_savedIndex->RuntimeValue()) Rebuild();
    }
    void OnDisable() {
        if (_savedIndex)
            _savedIndex->ValueChanged.template Unsubscribe<&IndexLookup<T>::SavedIndexValueChanged>(this);
        _availableObjects.clear();
    }
    // Handler of the saved list's ValueChanged; the argument is the saved list itself.
    void SavedIndexValueChanged(IntListPtr) { Rebuild(); }

    ObjectDatabase<T>* Database() const { return _objectDatabase; }
    UniqueIntListVariable* SavedIndex() const { return _savedIndex; }
    // Configuration, for tests and tools; set before OnEnable.
    void Configure(ObjectDatabase<T>* database, UniqueIntListVariable* savedIndex) {
        _objectDatabase = database;
        _savedIndex = savedIndex;
    }

  protected:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<IndexLookup<T>>& b) {
        b.Field("_objectDatabase", &IndexLookup<T>::_objectDatabase);
        b.Field("_savedIndex", &IndexLookup<T>::_savedIndex);
    }

  private:
    // One index at a time, so that an index the database does not hold (a hand-edited or damaged file)
    // costs only that entry: it is logged (the first few of a run, then their count) and skipped, and
    // nothing leaves the frame. Such indices are then taken out of the saved list, which is saved
    // without them, so that the next start finds the list whole.
    void Rebuild() {
        _availableObjects.clear();
        const IntListPtr& saved = _savedIndex->RuntimeValue();
        if (!saved) return;
        LogSummary skipped(
            LogLevel::Error,
            "saved indices skipped, in '" + _savedIndex->Name() + "'; they are taken out of it", this);
        for (const int32_t& id : *saved) {
            try {
                _objectDatabase->GetObjects(std::span<const int32_t>(&id, 1), _availableObjects);
            } catch (const std::out_of_range& e) {
                skipped.Add(std::string("Saved index skipped: ") + e.what() + ", in '" + _savedIndex->Name() +
                            "'; it is taken out of the list.");
            }
        }
        if (skipped.Count() == 0) return;
        const size_t size = _objectDatabase->Objects().size();
        _savedIndex->RemoveElementsWhere(
            [size](int32_t id) { return id < 0 || static_cast<size_t>(id) >= size; });
    }

    ObjectDatabase<T>* _objectDatabase = nullptr;
    UniqueIntListVariable* _savedIndex = nullptr;
    std::vector<T*> _availableObjects;
};

}  // namespace qv
