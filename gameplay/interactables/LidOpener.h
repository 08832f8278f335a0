#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace qv {

template <class T>
class TypeBuilder;

// A lid that swings open (to a local rotation of 90 degrees about x) in 0.5 s while the player stands in
// its trigger volume, and closes again in 0.5 s when the player leaves.
class LidOpener : public Component {
  public:
    const char* TypeName() const override { return "LidOpener"; }

    static constexpr float kSwingDuration = 0.5f;

    Transform* LidTransform() const { return _lidTransform.get(); }
    void SetLidTransform(Transform* lid) { _lidTransform.Reset(lid); }

    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<LidOpener>& b);
    void SwingTo(const Vec3& euler);

    Ref<Transform> _lidTransform;
};

}  // namespace qv
