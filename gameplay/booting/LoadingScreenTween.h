#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace qv {

// The loading graphic's squash, stretch and hop: a 2.4-second sequence eased as a whole, looping until
// the component goes.
class LoadingScreenTween : public Component {
  public:
    const char* TypeName() const override { return "LoadingScreenTween"; }
    static constexpr float kLoopSeconds = 2.4f;
    static constexpr float kHopHeight = 150.f;

    const Sequence& GetSequence() const { return _sequence; }

    void OnStart() override;
    void OnDestroy() override;

  private:
    Sequence _sequence;
};

}  // namespace qv
