#pragma once
#include <cstdint>

namespace qv {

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

    int32_t GetCapacity() const { return RowCount * ColumnCount * HeightCount; }

    static void Reflect(TypeBuilder<RowColumnHeight>& b);
};

}  // namespace qv
