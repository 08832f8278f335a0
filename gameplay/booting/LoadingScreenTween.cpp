#include "gameplay/booting/LoadingScreenTween.h"

#include "engine/tween/Tween.h"

namespace qv {

void LoadingScreenTween::OnStart() {
    Transform* t = transform();
    _sequence = Tween::CreateSequence();
    _sequence.Append(Tween::Scale(t, Vec3(1.3f, 0.8f, 1.f), 1.2f).SetEase(Ease::InCubic));
    _sequence.Append(
        Tween::LocalMove(t, Vec3(0.f, kHopHeight, 0.f), 0.6f).SetRelative().SetEase(Ease::OutCubic));
    _sequence.Join(Tween::Scale(t, Vec3(0.7f, 2.f, 1.f), 0.6f));
    _sequence.Append(
        Tween::LocalMove(t, Vec3(0.f, -kHopHeight, 0.f), 0.6f).SetRelative().SetEase(Ease::InCubic));
    _sequence.Join(Tween::Scale(t, Vec3(1.f), 0.6f));
    _sequence.SetEase(Ease::InCubic).SetLoops(kInfiniteLoops);
}

// Killed where it stands: the graphic is not snapped to the end of the loop.
void LoadingScreenTween::OnDestroy() {
    _sequence.Kill();
}

}  // namespace qv
