#pragma once
#include "engine/core/MathUtil.h"
#include "gameplay/helpers/RowColumnHeight.h"

namespace qv {

class QuorviaHelper {
  public:
    // Local offset of slot currentIndex from the pile's origin: through the columns of a row, then row
    // by row, then a layer up; each layer centred on the origin in x and z, the lowest at its height.
    // HeightCount does not bound it: later slots go on up. Throws std::invalid_argument for a negative
    // index or a layout without rows or columns.
    static Vec3 GetPoint(int currentIndex, const RowColumnHeight& rowColumnHeight);
};

}  // namespace qv
