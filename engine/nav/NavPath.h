#pragma once
#include <vector>

#include "engine/core/MathUtil.h"

namespace qv {

enum class NavPathStatus {
    Complete,  // ends at the destination (or the mesh point nearest to it)
    Partial,   // the destination cannot be reached: ends at the nearest point that can
    Invalid,   // no path: no mesh, or the start or the destination is too far from it
};

// A path over the navigation mesh: the corners to walk through, start and end included.
struct NavMeshPath {
    std::vector<Vec3> corners;
    NavPathStatus status = NavPathStatus::Invalid;
    float Length() const;
};

// The answer of a point or ray query on the mesh.
struct NavMeshHit {
    Vec3 position{0.f};
    Vec3 normal{0.f};  // Raycast: the wall's normal at the blocking point
    float distance = 0;
    bool hit = false;
};

}  // namespace qv
