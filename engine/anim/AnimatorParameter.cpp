/*
 * Binds the data members of a declared animator parameter to field names, requiring name and type
 * and leaving the three starting values optional.
 */
#include "engine/anim/AnimatorParameter.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& b) {
    b.Field("name", &AnimatorParameter::name).Required();
    b.Field("type", &AnimatorParameter::type).Required();
    b.Field("defaultFloat", &AnimatorParameter::defaultFloat);
    b.Field("defaultInt", &AnimatorParameter::defaultInt);
    b.Field("defaultBool", &AnimatorParameter::defaultBool);
}

}  // namespace qv
