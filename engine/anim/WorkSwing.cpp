/*
 * Binds the id, angle and axis of a work swing to reflected field names.
 */
#include "engine/anim/WorkSwing.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

void WorkSwing::Reflect(TypeBuilder<WorkSwing>& b) {
    b.Field("id", &WorkSwing::id);
    b.Field("degrees", &WorkSwing::degrees);
    b.Field("axis", &WorkSwing::axis);
}

}  // namespace qv
