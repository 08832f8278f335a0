/*
 * Registers the animation enum, structs and component with the reflection system, after the core
 * types.
 */
#include "engine/anim/RegisterAnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/WorkSwing.h"
#include "engine/core/Reflection.h"
#include "engine/core/RegisterCoreTypes.h"

namespace qv {

void RegisterAnimTypes() {
    // The initialiser of a function-local static runs once, even with concurrent callers, so
    // repeated calls register nothing twice. The returned bool exists only to give that static a
    // value.
    static const bool registered = [] {
        RegisterCoreTypes();
        RegisterEnum<AnimatorParameterType>({{"Float", AnimatorParameterType::Float},
                                             {"Int", AnimatorParameterType::Int},
                                             {"Bool", AnimatorParameterType::Bool},
                                             {"Trigger", AnimatorParameterType::Trigger}});
        RegisterStruct<AnimatorParameter>();
        RegisterComponent<Animator>();
        RegisterStruct<WorkSwing>();
        return true;
    }();
    (void)registered;
}

}  // namespace qv
