#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gameplay/data/SaveState.h"

namespace qv {

// GUID to state, in insertion order. Replacing an entry keeps its position.
class SaveDictionary {
  public:
    using Entry = std::pair<std::string, SaveState>;

    // Returns false when the key was new and has been appended.
    bool Set(const std::string& key, SaveState state);
    const SaveState* Find(const std::string& key) const;
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    const std::vector<Entry>& Entries() const { return _entries; }
    size_t Size() const { return _entries.size(); }
    void Clear();

  private:
    std::vector<Entry> _entries;
    std::unordered_map<std::string, size_t> _index;
};

}  // namespace qv
