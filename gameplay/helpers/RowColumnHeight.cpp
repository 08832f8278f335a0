/*
 * Registers a pile layout's fields for reflection and forces its three counts into the permitted
 * range. RepairCounts passes each count by reference to one shared check, which logs and
 * overwrites it only when it is out of range; the two offsets are left as they are.
 */
#include "gameplay/helpers/RowColumnHeight.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace qv {
namespace {

void RepairCount(int32_t& count, const char* layoutName, const char* name, const Object* owner) {
    if (count >= RowColumnHeight::kMinCount && count <= RowColumnHeight::kMaxCount) return;
    // The nearest bound is taken, so 0 becomes 1 and 45 becomes 30. A count of at least 1 is also
    // what QuorviaHelper::GetPoint demands of rows and columns.
    const int32_t repaired = std::clamp(count, RowColumnHeight::kMinCount, RowColumnHeight::kMaxCount);
    Log::Error(std::string(layoutName) + " " + name + " must lie in 1..30, got " + std::to_string(count) +
                   "; using " + std::to_string(repaired) + ".",
               owner);
    count = repaired;
}

}  // namespace

void RowColumnHeight::Reflect(TypeBuilder<RowColumnHeight>& b) {
    b.Field("RowCount", &RowColumnHeight::RowCount);
    b.Field("ColumnCount", &RowColumnHeight::ColumnCount);
    b.Field("HeightCount", &RowColumnHeight::HeightCount);
    b.Field("HeightOffset", &RowColumnHeight::HeightOffset);
    b.Field("RowColumnOffset", &RowColumnHeight::RowColumnOffset);
}

void RowColumnHeight::RepairCounts(const char* layoutName, const Object* owner) {
    RepairCount(RowCount, layoutName, "RowCount", owner);
    RepairCount(ColumnCount, layoutName, "ColumnCount", owner);
    RepairCount(HeightCount, layoutName, "HeightCount", owner);
}

}  // namespace qv
