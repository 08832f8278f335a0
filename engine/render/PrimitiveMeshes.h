#pragma once
#include "engine/render/MeshData.h"

namespace qv::render {

// Unit primitives centred on the origin, sized like the colliders content pairs them with:
// cube 1 x 1 x 1; sphere diameter 1; cylinder and capsule diameter 1, height 2; cone base diameter 1,
// height 1 (base at y = -0.5); plane 10 x 10 in x/z facing +y. UVs span [0, 1].
namespace primitives {

MeshData Cube();
MeshData Sphere(int segments = 32, int rings = 16);
MeshData Cylinder(int segments = 32);
MeshData Cone(int segments = 32);
MeshData Capsule(int segments = 32, int rings = 16);
MeshData Plane();

}  // namespace primitives
}  // namespace qv::render
