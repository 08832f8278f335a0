#pragma once
#include <cstdint>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/MathUtil.h"

namespace qv {

class TextPool;
class Transform;
template <class T>
class TypeBuilder;

// Shows an amount as a number that rises from a point in the world and drifts a little sideways.
// Asset menu: "QuorviaEngine/Economy/FloatingTextResourceAnimator".
class FloatingTextResourceAnimator : public DefinitionAsset {
  public:
    // The number rises from one unit above feedbackStartTransform, facing along the camera's view; the
    // text goes back to its pool when it has risen. A null camera leaves the text's rotation as it is.
    // A null start transform throws std::invalid_argument.
    void Play(Transform* feedbackStartTransform, Transform* cameraTransform, int32_t increaseAmount);

    qv::TextPool* TextPool() const { return _textPool; }
    // x: half-width of the sideways drift; y: how far the text rises.
    Vec2 TextFloatingRandomRange() const { return _textFloatingRandomRange; }
    float FloatingDuration() const { return _floatingDuration; }
    void SetTextPool(qv::TextPool* pool) { _textPool = pool; }
    void SetTextFloatingRandomRange(Vec2 range) { _textFloatingRandomRange = range; }
    void SetFloatingDuration(float seconds) { _floatingDuration = seconds; }

    void OnEnable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<FloatingTextResourceAnimator>& b);

    qv::TextPool* _textPool = nullptr;
    Vec2 _textFloatingRandomRange{0.5f, 1.5f};
    float _floatingDuration = 1.f;
};

}  // namespace qv
