#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace qv {

template <class T>
class TypeBuilder;

// Marks something tall enough to hide the player from the camera (a tree, a house): a standing cylinder
// of _radius and _height at its object. While it stands between the camera and the player, the camera's
// OccluderCutaway leaves its renderers out.
class CameraOccluder : public Component {
  public:
    const char* TypeName() const override { return "CameraOccluder"; }

    // The enabled occluders of the running game.
    static const std::vector<CameraOccluder*>& All();

    float Radius() const { return _radius; }
    float Height() const { return _height; }
    void SetShape(float radius, float height) {
        _radius = radius;
        _height = height;
    }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<CameraOccluder>& b);

    float _radius = 1.5f;
    float _height = 5.f;
};

}  // namespace qv
