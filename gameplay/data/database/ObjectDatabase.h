#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/data/database/IDatabaseEntry.h"

namespace qv {

// An ordered array of definitions in which each one's position is its database index. Entries may only
// be appended: saved indices would point at other definitions otherwise. Slots may be empty (null).
template <class TObject>
class ObjectDatabase : public DefinitionAsset {
    static_assert(std::is_base_of_v<IDatabaseEntry, TObject>);

  public:
    // Numbers every entry by its position, whatever index it held before: at load, and again after an
    // edit (the tuning overlay, a reload of its file), so that no entry keeps a stale number.
    void OnEnable() override { AssignIndices(); }
    void OnValidate() override { AssignIndices(); }
    void AssignIndices() {
        for (size_t i = 0; i < _objects.size(); ++i)
            if (_objects[i]) _objects[i]->SetDatabaseIndex(static_cast<int32_t>(i));
    }

    // Appends the entry of each id, in order, to result (not cleared first); an empty slot appends null.
    // False when ids is empty. An id outside the array throws std::out_of_range at that id, after the
    // entries of the earlier ids have been appended.
    bool GetObjects(std::span<const int32_t> ids, std::vector<TObject*>& result) const {
        for (const int32_t id : ids) {
            if (id < 0 || static_cast<size_t>(id) >= _objects.size())
                throw std::out_of_range("database '" + Name() + "' has no entry " + std::to_string(id) +
                                        " (it holds " + std::to_string(_objects.size()) + ")");
            result.push_back(_objects[static_cast<size_t>(id)]);
        }
        return !ids.empty();
    }

    const std::vector<TObject*>& Objects() const { return _objects; }
    // Configuration, for tests and tools; call AssignIndices afterwards.
    void SetObjects(std::vector<TObject*> objects) { _objects = std::move(objects); }

  protected:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<ObjectDatabase<TObject>>& b) {
        b.Field("_objects", &ObjectDatabase<TObject>::_objects);
    }

    std::vector<TObject*> _objects;
};

}  // namespace qv
