/*
 * Keeps a vector of entries and a hash index of their positions in step; no single entry is ever
 * erased, so a stored position holds until Clear empties both.
 */
#include "gameplay/data/SaveDictionary.h"

namespace qv {

bool SaveDictionary::Set(const std::string& key, SaveState state) {
    if (auto it = _index.find(key); it != _index.end()) {
        _entries[it->second].second = std::move(state);
        return true;
    }
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, std::move(state));
    return false;
}

const SaveState* SaveDictionary::Find(const std::string& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &_entries[it->second].second;
}

void SaveDictionary::Clear() {
    _entries.clear();
    _index.clear();
}

}  // namespace qv
