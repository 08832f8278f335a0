/*
 * Runs the core and UI registrations in one static initializer, which C++ executes a single time.
 */
#include "engine/net/RegisterNetTypes.h"

#include "engine/core/RegisterCoreTypes.h"
#include "engine/ui/RegisterUiTypes.h"

namespace qv {

void RegisterNetTypes() {
    static const bool registered = [] {
        RegisterCoreTypes();
        RegisterUiTypes();
        return true;
    }();
    (void)registered;
}

}  // namespace qv
