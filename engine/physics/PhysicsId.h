#pragma once
#include <cstdint>

namespace qv {

// Small by-value id of a collider or a body in the physics world: slot index plus generation, shaped
// like ObjectId. Generation 0 is never issued, so a default id is null, and an id whose collider or
// body has left the world never resolves again, not even to whatever reuses its slot.
template <class Tag>
struct PhysicsId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    friend bool operator==(PhysicsId, PhysicsId) = default;
};

using ColliderId = PhysicsId<struct ColliderIdTag>;
using BodyId = PhysicsId<struct BodyIdTag>;

}  // namespace qv
