#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace qv {

class TextPool;
class Transform;
class WorldText;
template <class T>
class TypeBuilder;

// Shows an amount as a number that rises from a point in the world and drifts a little sideways.
// Asset menu: "QuorviaEngine/Economy/FloatingTextResourceAnimator".
class FloatingTextResourceAnimator : public DefinitionAsset {
  public:
    // The number rises from one unit above feedbackStartTransform, facing along the camera's view; the
    // text goes back to its pool when it has risen. A null camera leaves the text's rotation as it is.
    // A null start transform throws std::invalid_argument. With a merge window, a gain from the same
    // start within the window of the last one adds to the number still showing there, which starts its
    // rise again: a quick run of sales reads as one growing number instead of a stack of them.
    void Play(Transform* feedbackStartTransform, Transform* cameraTransform, int32_t increaseAmount);

    qv::TextPool* TextPool() const { return _textPool; }
    // x: half-width of the sideways drift; y: how far the text rises.
    Vec2 TextFloatingRandomRange() const { return _textFloatingRandomRange; }
    float FloatingDuration() const { return _floatingDuration; }
    void SetTextPool(qv::TextPool* pool) { _textPool = pool; }
    void SetTextFloatingRandomRange(Vec2 range) { _textFloatingRandomRange = range; }
    void SetFloatingDuration(float seconds) { _floatingDuration = seconds; }
    // Seconds; 0 (the default) shows every gain as a number of its own.
    float MergeWindow() const { return _mergeWindow; }
    void SetMergeWindow(float seconds) { _mergeWindow = seconds; }

    void OnEnable() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<FloatingTextResourceAnimator>& b);

    void Rise(WorldText& text, Transform& start, float side, TweenHandle& rise);

    qv::TextPool* _textPool = nullptr;
    Vec2 _textFloatingRandomRange{0.5f, 1.5f};
    float _floatingDuration = 1.f;
    float _mergeWindow = 0.f;
    // Run time: the numbers rising now that later gains may add to.
    struct Showing {
        Ref<WorldText> text;
        Ref<Transform> start;
        double lastGain = 0;
        int32_t amount = 0;
        float side = 0;
        TweenHandle rise;
    };
    std::vector<Showing> _showing;
};

}  // namespace qv
