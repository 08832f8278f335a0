#pragma once
#include <cstdint>

namespace qv {

class Object;
template <class T>
class TypeBuilder;

// The slot layout of a pile: rows along the origin's forward axis, columns along its right axis, layers
// upward. Editor range of the counts: 1 to 30.
struct RowColumnHeight {
    int32_t RowCount = 1;
    int32_t ColumnCount = 1;
    int32_t HeightCount = 1;
    float HeightOffset = 0.f;
    float RowColumnOffset = 0.f;

    static constexpr int32_t kMinCount = 1, kMaxCount = 30;

    int32_t GetCapacity() const { return RowCount * ColumnCount * HeightCount; }
    // Brings counts outside the editor's range back into it, logging each against the owner as
    // "<layoutName> RowCount must lie in 1..30, got 0; using 1.".
    void RepairCounts(const char* layoutName, const Object* owner);

    static void Reflect(TypeBuilder<RowColumnHeight>& b);
};

}  // namespace qv
