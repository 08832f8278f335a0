#include "gameplay/helpers/RowColumnHeight.h"

#include "engine/core/Reflection.h"

namespace qv {

QV_REGISTER_STRUCT(RowColumnHeight)

void RowColumnHeight::Reflect(TypeBuilder<RowColumnHeight>& b) {
    b.Field("RowCount", &RowColumnHeight::RowCount);
    b.Field("ColumnCount", &RowColumnHeight::ColumnCount);
    b.Field("HeightCount", &RowColumnHeight::HeightCount);
    b.Field("HeightOffset", &RowColumnHeight::HeightOffset);
    b.Field("RowColumnOffset", &RowColumnHeight::RowColumnOffset);
}

}  // namespace qv
