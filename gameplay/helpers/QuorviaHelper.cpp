/*
 * Turns a running slot number into a position in a pile by splitting it into column, row and
 * layer.
 */
#include "gameplay/helpers/QuorviaHelper.h"

#include <stdexcept>

namespace qv {

Vec3 QuorviaHelper::GetPoint(int currentIndex, const RowColumnHeight& layout) {
    if (currentIndex < 0) throw std::invalid_argument("pile slot index must not be negative");
    if (layout.RowCount < 1 || layout.ColumnCount < 1)
        throw std::invalid_argument("pile layout needs at least one row and one column");
    // With 3 columns and 2 rows, index 7 is column 1, row 0, layer 1; at a spacing of 0.5 that
    // gives x 0 and z -0.25.
    const int column = currentIndex % layout.ColumnCount;
    const int row = (currentIndex / layout.ColumnCount) % layout.RowCount;
    const int layer = currentIndex / (layout.RowCount * layout.ColumnCount);
    const float spacing = layout.RowColumnOffset;
    const float x = spacing * column - spacing * (layout.ColumnCount - 1) * 0.5f;
    const float y = layout.HeightOffset * layer;
    const float z = spacing * row - spacing * (layout.RowCount - 1) * 0.5f;
    return math::kRight * x + math::kUp * y + math::kForward * z;
}

}  // namespace qv
