#pragma once
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/nav/detail/SolidShape.h"

class dtNavMesh;

namespace qv::detail {

struct NavBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float minRegionArea = 2.f;  // square world units
    bool limitBounds = false;
    Vec3 boundsMin{0.f}, boundsMax{0.f};
};

// Voxelises the solids column by column, cuts the walkable tops down by the agent (clearance, climb,
// slope, radius), and turns the result into one Detour mesh. Returns null with the reason in error when
// the settings are unusable, there is nothing to build from, or nothing is walkable.
dtNavMesh* BuildNavMesh(const NavBuildSettings& settings, const std::vector<SolidShape>& solids,
                        std::string& error);

}  // namespace qv::detail
