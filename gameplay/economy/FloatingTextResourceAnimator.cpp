/*
 * Shows gains as rising numbers on pooled texts and, when the merge window is above zero, adds a
 * new gain to a number still rising from the same transform. Play looks for such a number in
 * _showing, and otherwise takes a text from the pool, places it and passes it to Rise. Rise starts
 * the tween that gives the text back on completion. Entries in _showing keep the tween handle, so
 * that a merge can stop the rise and start it afresh.
 */
#include "gameplay/economy/FloatingTextResourceAnimator.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/WorldText.h"
#include "gameplay/economy/DecimalText.h"
#include "gameplay/economy/EditorRange.h"
#include "gameplay/pools/TextPool.h"

namespace qv {

namespace {
// The text faces a point far along the camera's view, so that it is turned like the view, not towards
// the camera's position.
constexpr float kLookDistance = 500.f;
}  // namespace

void FloatingTextResourceAnimator::Reflect(TypeBuilder<FloatingTextResourceAnimator>& b) {
    b.Field("_textPool", &FloatingTextResourceAnimator::_textPool);
    b.Field("_textFloatingRandomRange", &FloatingTextResourceAnimator::_textFloatingRandomRange);
    b.Field("_floatingDuration", &FloatingTextResourceAnimator::_floatingDuration);
    b.Field("_mergeWindow", &FloatingTextResourceAnimator::_mergeWindow);
}

void FloatingTextResourceAnimator::OnEnable() {
    _floatingDuration = RepairToRange(_floatingDuration, 0.f, 10.f, "_floatingDuration", this);
    if (!_textPool) Log::Error("FloatingTextResourceAnimator has no _textPool.", this);
}

void FloatingTextResourceAnimator::Play(Transform* feedbackStartTransform, Transform* cameraTransform,
                                        int32_t increaseAmount) {
    if (!feedbackStartTransform) throw std::invalid_argument("a floating text needs a start transform");
    const double now = Time::Now();
    if (_mergeWindow > 0.f) {
        // Entries whose rise has ended must go before the search: their text is back in the pool
        // and may already show another gain. This also lets the loop use s.text without a null
        // check.
        std::erase_if(_showing, [](const Showing& s) { return !s.rise.IsActive() || !s.text; });
        for (Showing& s : _showing) {
            // The window runs from the latest gain, not the first. With a window of 0.5, gains at
            // 0, 0.4 and 0.8 share one number as long as it is still rising.
            if (s.start.get() != feedbackStartTransform || now - s.lastGain > _mergeWindow) continue;
            s.amount = math::SaturatingAdd(s.amount, increaseAmount);
            s.lastGain = now;
            s.text->SetText(DecimalText(s.amount));
            // Left running, the old tween would move the text against the new one and return it to
            // the pool too early.
            s.rise.Kill();
            Rise(*s.text, *feedbackStartTransform, s.side, s.rise);
            return;
        }
    }
    WorldText* text = _textPool ? _textPool->TakeFromPool() : nullptr;
    if (!text) return;
    text->SetText(DecimalText(increaseAmount));
    Transform* t = text->transform();
    t->SetPosition(feedbackStartTransform->Position() + math::kUp);
    if (cameraTransform) t->LookAt(cameraTransform->Position() + kLookDistance * cameraTransform->Forward());
    // The absolute value keeps the bounds in order: an x of -2 gives a drift between -2 and 2.
    const float drift = std::abs(_textFloatingRandomRange.x);
    const float side = Random::Range(-drift, drift);
    TweenHandle rise;
    // Runs before the entry is stored, so that the stored handle is the active one; an inactive
    // handle would be erased on the next Play.
    Rise(*text, *feedbackStartTransform, side, rise);
    if (_mergeWindow > 0.f)
        _showing.push_back(
            {Ref<WorldText>(text), Ref<Transform>(feedbackStartTransform), now, increaseAmount, side, rise});
}

// From one unit above the start, up by the range's y and aside along the start's right axis.
void FloatingTextResourceAnimator::Rise(WorldText& text, Transform& start, float side, TweenHandle& rise) {
    Transform* t = text.transform();
    // A start at height 2 with a range y of 3 gives a rise from 3 to 6. A merged text jumps back
    // to the bottom and repeats its side drift.
    const Vec3 from = start.Position() + math::kUp;
    t->SetPosition(from);
    const Vec3 target = from + math::kUp * _textFloatingRandomRange.y + start.Right() * side;
    rise = Tween::Move(t, target, _floatingDuration)
               .SetRecyclable(true)
               .OnComplete([pool = _textPool, floating = Ref<WorldText>(&text)] {
                   if (WorldText* w = floating.get()) pool->PutBackToPool(w);
               });
}

}  // namespace qv
