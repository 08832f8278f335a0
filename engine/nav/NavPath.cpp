/*
 * Adds up the straight distances between neighbouring corners; an empty or one-corner path
 * measures 0.
 */
#include "engine/nav/NavPath.h"

#include <glm/geometric.hpp>

namespace qv {

float NavMeshPath::Length() const {
    float length = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace qv
