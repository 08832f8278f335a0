/*
 * Runs the type registration of the engine's modules one after another, core first.
 */
#include "engine/RegisterEngineTypes.h"

#include "engine/anim/RegisterAnimTypes.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/input/RegisterInputTypes.h"
#include "engine/nav/RegisterNavTypes.h"
#include "engine/net/RegisterNetTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/tween/RegisterTweenTypes.h"
#include "engine/ui/RegisterUiTypes.h"

namespace qv {

// Keeps no flag of its own: a second call reaches each module's function again and relies on those
// to do nothing.
void RegisterEngineTypes() {
    RegisterCoreTypes();
    RegisterInputTypes();
    RegisterUiTypes();
    RegisterTweenTypes();
    RegisterPhysicsTypes();
    RegisterAnimTypes();
    RegisterNetTypes();
    RegisterNavTypes();
    RegisterAudioTypes();
}

}  // namespace qv
