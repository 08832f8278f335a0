/*
 * Registers the fields of a guidance step with the type builder under their member names; data
 * that refers to a field by name depends on these strings.
 */
#include "gameplay/guidance/GuidanceStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

void GuidanceStep::Reflect(TypeBuilder<GuidanceStep>& b) {
    b.Field("target", &GuidanceStep::target);
    b.Field("child", &GuidanceStep::child);
    b.Field("offset", &GuidanceStep::offset);
    b.Field("hint", &GuidanceStep::hint);
    b.Field("doneWhen", &GuidanceStep::doneWhen);
    b.Field("level", &GuidanceStep::level);
    b.Field("radius", &GuidanceStep::radius);
}

}  // namespace qv
