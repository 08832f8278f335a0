#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace qv {

template <class T>
class TypeBuilder;
namespace detail {
class NavScene;
}

// Something that moves by other means (the player, under physics) and that agents steer around: a disc
// of _radius at its object's position, moving with the object's measured velocity. It never moves by
// navigation and it does not change the mesh; static obstacles are marked geometry (NavMeshSource).
class NavMeshObstacle final : public Component {
  public:
    const char* TypeName() const override { return "NavMeshObstacle"; }
    static void Reflect(TypeBuilder<NavMeshObstacle>& b);
    ~NavMeshObstacle() override;

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    Vec3 Velocity() const { return _velocity; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class detail::NavScene;
    void Placed(int crowdIndex);
    void Unplace() { _crowdIndex = -1; }
    // Measures its velocity, which the crowd (if any) takes with its position before it moves the agents.
    void Sync(float deltaSeconds);

    float _radius = 0.5f;
    float _height = 2.f;

    detail::NavScene* _nav = nullptr;
    int _memberSlot = -1;
    int _crowdIndex = -1;
    Vec3 _lastPosition{0.f};
    Vec3 _velocity{0.f};
};

}  // namespace qv
