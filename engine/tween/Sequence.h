#pragma once
#include "engine/tween/TweenHandle.h"

namespace qv {

// A tween that plays other tweens on one timeline. Build it before it starts (in the call that creates
// it, or anywhere before the next tweens phase); its layout is fixed when it starts.
//
// A tween added to a sequence is owned by it: it no longer updates on its own, plays when the timeline
// reaches it, and dies with the sequence. Its delay and loops are part of its span on the timeline;
// infinite loops in a nested tween play one cycle. Relative tweens take their start values when the
// timeline first reaches them, and keep them over the sequence's loops. Callbacks inside a sequence fire
// when the timeline passes them going forward.
class Sequence : public TweenHandle {
  public:
    Sequence() = default;

    // At the end of the timeline so far.
    Sequence& Append(TweenHandle tween);
    // At the start of the tween, callback or interval added last.
    Sequence& Join(TweenHandle tween);
    // At the given time; the timeline grows if needed.
    Sequence& Insert(float atSeconds, TweenHandle tween);
    Sequence& AppendCallback(InplaceFunction<void()> callback);
    Sequence& InsertCallback(float atSeconds, InplaceFunction<void()> callback);
    Sequence& AppendInterval(float seconds);

  private:
    friend class TweenManager;
    Sequence(uint32_t index, uint32_t generation) : TweenHandle(index, generation) {}
};

}  // namespace qv
