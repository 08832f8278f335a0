/*
 * Forwards each building step to the TweenManager with this sequence and a placement, and returns
 * the sequence so that calls can be chained. No timeline is worked out here.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace qv {

Sequence& Sequence::Append(TweenHandle tween) {
    // Only Insert and InsertCallback take a time from the caller; the other placements pass 0.
    TweenManager::Get().AddToSequence(*this, tween, Placement::Append, 0.f);
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
    TweenManager::Get().AddToSequence(*this, tween, Placement::Join, 0.f);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, TweenHandle tween) {
    TweenManager::Get().AddToSequence(*this, tween, Placement::Insert, atSeconds);
    return *this;
}

Sequence& Sequence::AppendCallback(InplaceFunction<void()> callback) {
    // The callback is taken by value and moved on, so no copy of it stays here.
    TweenManager::Get().AddCallbackToSequence(*this, std::move(callback), Placement::Append, 0.f);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, InplaceFunction<void()> callback) {
    TweenManager::Get().AddCallbackToSequence(*this, std::move(callback), Placement::Insert, atSeconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenManager::Get().AddIntervalToSequence(*this, seconds);
    return *this;
}

}  // namespace qv
