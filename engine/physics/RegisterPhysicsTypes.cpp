/*
 * Registers the core types first, then the physics components, for content to use.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace qv {

void RegisterPhysicsTypes() {
    // The initialiser of a static local runs once, even with several threads calling, so later
    // calls only pass a check.
    static const bool registered = [] {
        RegisterCoreTypes();
        RegisterComponent<BoxCollider>();
        RegisterComponent<CapsuleCollider>();
        RegisterComponent<RigidBody>();
        RegisterComponent<SphereCollider>();
        return true;
    }();
    (void)registered;
}

}  // namespace qv
