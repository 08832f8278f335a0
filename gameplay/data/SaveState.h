#pragma once
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "gameplay/data/SaveNode.h"

namespace qv {

using IntList = std::vector<int32_t>;
// Lists are shared by reference: a captured list state is the live runtime list itself.
using IntListPtr = std::shared_ptr<IntList>;

// The dynamically typed value kept per GUID in the save file: absent, a 32-bit integer, a list of 32-bit
// integers, or a state of a type only a newer version knows (kept as read, never restored).
class SaveState {
  public:
    enum class Kind { Absent, Int, IntList, Unknown };

    SaveState() = default;
    SaveState(int32_t value) : _value(value) {}
    // A state of a type this version does not know, kept to be written back.
    explicit SaveState(std::shared_ptr<const SaveNode> node) : _value(std::move(node)) {}
    // A null list is an absent state: the value had no list yet.
    SaveState(IntListPtr list) {
        if (list) _value = std::move(list);
    }

    Kind GetKind() const { return static_cast<Kind>(_value.index()); }
    bool IsAbsent() const { return GetKind() == Kind::Absent; }
    const int32_t* AsInt() const { return std::get_if<int32_t>(&_value); }
    const IntListPtr* AsIntList() const { return std::get_if<IntListPtr>(&_value); }
    const SaveNode* AsUnknown() const {
        const auto* node = std::get_if<std::shared_ptr<const SaveNode>>(&_value);
        return node ? node->get() : nullptr;
    }
    // The same kind and the same value (lists compared element by element).
    bool SameAs(const SaveState& other) const;

  private:
    std::variant<std::monostate, int32_t, IntListPtr, std::shared_ptr<const SaveNode>> _value;
};

const char* KindName(SaveState::Kind kind);

}  // namespace qv
