/*
 * Drives the object's vertical scale from a spawner's timer. Each update turns the timer into a
 * progress from 0 to 1, maps that to a height between the stubble and 1, and writes it when it
 * differs enough from the last height written.
 */
#include "gameplay/processors/spawners/GrowWithSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "gameplay/processors/spawners/PickableSpawner.h"

namespace qv {

void GrowWithSpawner::Reflect(TypeBuilder<GrowWithSpawner>& b) {
    b.Field("_spawner", &GrowWithSpawner::_spawner);
    b.Field("_stubble", &GrowWithSpawner::_stubble);
}

void GrowWithSpawner::OnCreate() {
    if (!_spawner) Log::Error("GrowWithSpawner has no spawner", this);
}

void GrowWithSpawner::OnUpdate() {
    const PickableSpawner* spawner = _spawner.get();
    if (!spawner) return;
    const float interval = spawner->EffectiveInterval();
    const float progress = interval > 0.f ? std::clamp(spawner->CurrentTimer() / interval, 0.f, 1.f) : 1.f;
    // With a stubble of 0.2, progress 0 gives 0.2, 0.5 gives 0.6 and 1 gives 1.
    const float height = _stubble + (1.f - _stubble) * progress;
    // Only a visible change moves the transform, so a still crop stays still for the renderer.
    if (std::abs(height - _height) < 0.01f) return;
    _height = height;
    Vec3 scale = transform()->LocalScale();
    scale.y = height;
    transform()->SetLocalScale(scale);
}

}  // namespace qv
