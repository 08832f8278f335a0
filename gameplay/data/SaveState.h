#pragma once
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace qv {

using IntList = std::vector<int32_t>;
// Lists are shared by reference: a captured list state is the live runtime list itself.
using IntListPtr = std::shared_ptr<IntList>;

// The dynamically typed value kept per GUID in the save file: absent, a 32-bit integer or a list of
// 32-bit integers.
class SaveState {
  public:
    enum class Kind { Absent, Int, IntList };

    SaveState() = default;
    SaveState(int32_t value) : _value(value) {}
    // A null list is an absent state: the value had no list yet.
    SaveState(IntListPtr list) {
        if (list) _value = std::move(list);
    }

    Kind GetKind() const { return static_cast<Kind>(_value.index()); }
    bool IsAbsent() const { return GetKind() == Kind::Absent; }
    const int32_t* AsInt() const { return std::get_if<int32_t>(&_value); }
    const IntListPtr* AsIntList() const { return std::get_if<IntListPtr>(&_value); }
    // The same kind and the same value (lists compared element by element).
    bool SameAs(const SaveState& other) const;

  private:
    std::variant<std::monostate, int32_t, IntListPtr> _value;
};

const char* KindName(SaveState::Kind kind);

}  // namespace qv
