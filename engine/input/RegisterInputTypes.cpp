/*
 * Runs the core type registration once per process, with a function-local static as the guard.
 */
#include "engine/input/RegisterInputTypes.h"

#include "engine/core/RegisterCoreTypes.h"

namespace qv {

void RegisterInputTypes() {
    static const bool registered = [] {
        RegisterCoreTypes();
        return true;
    }();
    (void)registered;
}

}  // namespace qv
