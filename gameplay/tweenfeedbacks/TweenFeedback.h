#pragma once
#include "engine/core/DefinitionAsset.h"

namespace qv {

class Transform;
template <class T>
class TypeBuilder;

// A designer-tuned effect on a transform. Play first brings every tween of the transform to its end
// (without completion actions), so effects never pile up on one another.
class TweenFeedback : public DefinitionAsset {
  public:
    void Play(Transform* trans);

    // Seconds; editor range 0.02 to 3.
    float Duration() const { return _duration; }
    void SetDuration(float duration) { _duration = duration; }

  protected:
    virtual void OnTweening(Transform* trans) = 0;

    friend struct TypeAccess;
    static void Reflect(TypeBuilder<TweenFeedback>& b);

  private:
    float _duration = 0.5f;
};

}  // namespace qv
