#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/nav/NavPath.h"

namespace qv {

template <class T>
class TypeBuilder;
namespace detail {
class NavScene;
}

// Walks its object over the navigation mesh of its scene, steering around marked geometry, other agents
// and obstacles. The agents of a scene share one crowd, advanced once per frame after OnUpdate (see
// docs/engine.md); the crowd then writes each agent's position (on the ground, plus _baseOffset) and
// turns it towards where it walks.
//
// SetDestination plans the whole path at once, so RemainingDistance and PathStatus are right in the
// same frame. A destination off the mesh is taken to the nearest mesh point, and one that cannot be
// reached to the nearest point that can. An agent placed off the mesh, or in a scene without a mesh,
// logs an error once and stands still; so does one given a destination with no mesh anywhere near.
// Moving the transform from code moves the agent there (onto the mesh), keeping its destination.
class NavMeshAgent final : public Component {
  public:
    const char* TypeName() const override { return "NavMeshAgent"; }
    static void Reflect(TypeBuilder<NavMeshAgent>& b);
    ~NavMeshAgent() override;

    // False, with an error logged once until it works again, when there is no way to go there.
    bool SetDestination(const Vec3& target);
    // Where the path ends (on the mesh); the agent's position when it has none.
    Vec3 Destination() const;
    // Along the path from the agent to its end: 0 without a path, infinite after a failed request.
    float RemainingDistance() const;
    bool HasPath() const { return _hasPath; }
    NavPathStatus PathStatus() const { return _status; }
    // Forgets the path and stops where it is.
    void ResetPath();
    // A stopped agent brakes and stays, keeping its path; unstopped, it walks on.
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped);
    // Puts the agent at the mesh point nearest to position (keeping its destination); false when there is
    // none near.
    bool Warp(const Vec3& position);
    bool IsOnNavMesh() const { return _crowdIndex >= 0; }
    Vec3 Velocity() const;
    // The corners still ahead (the current position first).
    bool GetPath(NavMeshPath& path) const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    // Degrees per second the agent turns towards where it walks.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    // The agent brakes and stays once this close to the end of its path (0: it walks right there).
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    // Off: this agent walks through others and obstacles (they still avoid it).
    bool Avoidance() const { return _avoidance; }
    void SetAvoidance(bool avoidance);
    float BaseOffset() const { return _baseOffset; }
    void SetBaseOffset(float offset) { _baseOffset = offset; }
    bool UpdatePosition() const { return _updatePosition; }
    void SetUpdatePosition(bool update) { _updatePosition = update; }
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class detail::NavScene;
    // Crowd life, driven by the scene's navigation.
    Vec3 PlacementPosition() const;
    void Placed(int crowdIndex);
    void ReportOffMesh();
    void BeforeCrowdUpdate();
    void AfterCrowdUpdate(float deltaSeconds);
    void Unplace();
    // Settings to the crowd.
    void PushParameters();
    // Whether the coming crowd update looks for shortcuts: once the agent has walked a little way.
    void PlanShortcuts();
    bool Plan(const Vec3& target);
    // Already on a path planned for exactly this request, which the crowd still follows.
    bool Follows(const Vec3& target) const;
    void Fail(const char* why);
    void ForgetPath(bool failed);
    // Stands still where it is in the crowd; forgetCorners also drops what it steered by.
    void StopInCrowd(bool forgetCorners);
    // Puts the object where the agent stands (turning it too, for turnSeconds > 0), as far as it follows.
    void WriteTransform(float turnSeconds);
    void Turn(const Vec3& velocity, float deltaSeconds);
    float CornerDistance(bool& reachesEnd) const;
    int Corners(float* out, int max) const;

    float _speed = 3.5f;
    float _acceleration = 8.f;
    float _angularSpeed = 120.f;
    float _stoppingDistance = 0.f;
    float _radius = 0.5f;
    float _height = 2.f;
    float _baseOffset = 0.f;
    bool _avoidance = true;
    bool _updatePosition = true;
    bool _updateRotation = true;

    detail::NavScene* _nav = nullptr;
    int _memberSlot = -1;
    int _crowdIndex = -1;
    Vec3 _navPosition{0.f};  // last place on the mesh, kept across crowd rebuilds
    Vec3 _navVelocity{0.f};
    bool _hasNavPosition = false;
    Vec3 _requested{0.f};  // what SetDestination was asked
    Vec3 _planned{0.f};    // the request the current path was planned for
    Vec3 _destination{0.f};
    bool _hasPath = false;
    bool _pathFailed = false;
    NavPathStatus _status = NavPathStatus::Invalid;
    bool _isStopped = false;
    bool _braking = false;
    bool _approaching = false;  // the last stretch, walked straight
    bool _shortcuts = true;     // the crowd looks for shortcuts along the path in its next update
    Vec3 _shortcutsFrom{0.f};   // where it last did
    bool _offMeshReported = false;
    bool _pathErrorReported = false;
    uint64_t _writtenVersion = 0;
    float _turnStep = -1.f;  // the last turn step in degrees, with its half angle's cosine and sine
    float _turnCos = 1.f, _turnSin = 0.f;
    mutable float _remaining = 0.f;
    mutable bool _remainingValid = false;
};

}  // namespace qv
