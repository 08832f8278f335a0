#pragma once

namespace qv {

// What marked geometry is to the navigation mesh. Every solid blocks agents; only the tops of walkable
// ones can be walked on.
enum class NavArea {
    Walkable,     // its tops are ground where flat enough
    NotWalkable,  // an obstacle: nothing on it is ground
    Ignore,       // left out of the mesh
};

}  // namespace qv
