#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class CameraOccluder;
class Component;
class Transform;
template <class T>
class TypeBuilder;

// On the camera: every frame, whatever marked as a CameraOccluder stands on the line from the camera to
// the player is cut away (its renderers left out) until it no longer does, so trees and houses never
// hide the player.
class OccluderCutaway : public Component {
  public:
    const char* TypeName() const override { return "OccluderCutaway"; }

    // Whether the occluder stands between the eye and the target (a point of the player's body).
    static bool Blocks(const CameraOccluder& occluder, const Vec3& eye, const Vec3& target);
    bool IsCut(const CameraOccluder* occluder) const;
    void SetTarget(Transform* target);

    void OnDisable() override;
    void OnLateUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<OccluderCutaway>& b);
    void Cut(CameraOccluder* occluder);
    void RestoreAll();

    Ref<Transform> _target;
    // The point looked at: this high over the target's feet.
    float _targetHeight = 1.f;

    struct CutAway {
        Ref<CameraOccluder> occluder;
        std::vector<Ref<Component>> renderers;
        bool stillBlocks = false;
    };
    std::vector<CutAway> _cut;
};

}  // namespace qv
