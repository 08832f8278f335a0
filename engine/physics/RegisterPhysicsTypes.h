#pragma once

namespace qv {

// The physics module's colliders and rigid body, and the types of the modules it builds on.
// Call before content loads; calling again does nothing.
void RegisterPhysicsTypes();

}  // namespace qv
