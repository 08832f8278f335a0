#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/nav/detail/NavMeshBuilder.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace qv::bench {

// The yardstick of the navigation benchmark: the smallest program that drives DetourCrowd itself. It
// builds its mesh from the same boxes with the same settings as the engine's, gives its agents the
// parameters the engine gives its own (size, speed, acceleration, neighbour and path ranges, steering
// flags, avoidance quality), asks the crowd for a new target on arrival, and reads every agent's position
// and velocity back each frame, as a game writing transforms would. Nothing else.
class DirectCrowd {
  public:
    struct Agents {
        float radius = 0.4f;
        float height = 2.f;
        float speed = 3.5f;
        float acceleration = 8.f;
    };

    // capacity: the most agents at once (the engine rounds its count up to a power of two).
    DirectCrowd(const detail::NavBuildSettings& settings, const std::vector<detail::SolidShape>& solids,
                const Agents& agents, int capacity, uint32_t seed);
    ~DirectCrowd();
    DirectCrowd(const DirectCrowd&) = delete;
    DirectCrowd& operator=(const DirectCrowd&) = delete;

    // Joins an agent at start, heading for target; false when either is off the mesh.
    bool Add(const Vec3& start, const Vec3& target);
    // One crowd update, the positions read back, and a new target for each agent within 1 of its own.
    void Frame(float seconds, Vec3 (*nextTarget)(const Vec3& from, std::mt19937& random));

    int Count() const { return static_cast<int>(_agents.size()); }
    // Sum of the positions read back in the last frame (keeps the reads observable).
    const Vec3& Checksum() const { return _checksum; }

  private:
    bool Request(int index, const Vec3& target);

    struct Member {
        int index;
        Vec3 target;
    };
    struct Free {
        void operator()(dtNavMesh* p) const;
        void operator()(dtNavMeshQuery* p) const;
        void operator()(dtCrowd* p) const;
    };

    Agents _params;
    std::unique_ptr<dtNavMesh, Free> _mesh;
    std::unique_ptr<dtNavMeshQuery, Free> _query;
    std::unique_ptr<dtCrowd, Free> _crowd;
    std::vector<Member> _agents;
    std::mt19937 _random;
    Vec3 _checksum{0.f};
};

}  // namespace qv::bench
