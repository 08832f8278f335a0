/*
 * Makes items on a timer and keeps them as a last-in, first-out pile. Each frame OnUpdate asks
 * ReadyToSpawn whether the timer may run, and once the effective interval has passed Spawn takes
 * an item from the kind's pool and sends it to the next slot. GetProduct removes items from the
 * other side of the exchange, which lets a full pile start growing again. Both work on
 * _spawnedPickables, whose order is the slot order and whose references can go null when an item
 * is destroyed.
 */
#include "gameplay/processors/spawners/PickableSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "gameplay/helpers/QuorviaHelper.h"
#include "gameplay/helpers/TweenHelper.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"
#include "gameplay/processors/spawners/SpawnerDefinition.h"

namespace qv {

void PickableSpawner::Reflect(TypeBuilder<PickableSpawner>& b) {
    b.Field("_definition", &PickableSpawner::_definition);
    // Upgrade is exposed by name because designer-bound events call it.
    b.Method<&PickableSpawner::Upgrade>("Upgrade");
}

PickableDefinition* PickableSpawner::ProductType() const {
    return _definition ? _definition->SpawningPickable() : nullptr;
}

float PickableSpawner::InventoryFeedingInterval() const {
    return _definition ? _definition->InventoryFeedingInterval() : 0.f;
}

float PickableSpawner::EffectiveInterval() const {
    if (!_definition) return 0.f;
    // One more than the upgrade count divides the interval: 1 s with 3 upgrades gives 0.25 s. The
    // cast comes before the addition, so the largest count cannot overflow.
    return _definition->SpawnInterval() / (static_cast<float>(_workSpeedMultiplier) + 1.f);
}

void PickableSpawner::ForgetDead() {
    std::erase_if(_spawnedPickables, [](const Ref<Pickable>& p) { return !p; });
}

int PickableSpawner::PileCount() const {
    int count = 0;
    // Being const, this cannot drop dead references, so it skips them; the result can be lower
    // than the vector's size.
    for (const Ref<Pickable>& p : _spawnedPickables) count += p ? 1 : 0;
    return count;
}

Pickable* PickableSpawner::PileAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_spawnedPickables.size())) return nullptr;
    return _spawnedPickables[static_cast<size_t>(index)].get();
}

void PickableSpawner::OnCreate() {
    if (!_definition) {
        Log::Error("Pickable spawner has no SpawnerDefinition.", this);
        return;
    }
    if (!ProductType()) Log::Error("Spawner definition has no SpawningPickable.", this);
    // Spawning stops at capacity, so this one reservation spares the pile from reallocating while
    // the layout stays the same.
    _spawnedPickables.reserve(static_cast<size_t>(_definition->SpawningLayout().GetCapacity()));
}

Pickable* PickableSpawner::GetProduct() {
    // Dead references go first, so the back entry is a live item and null means an empty pile.
    ForgetDead();
    if (_spawnedPickables.empty()) return nullptr;
    Pickable* top = _spawnedPickables.back().get();
    _spawnedPickables.pop_back();
    return top;
}

void PickableSpawner::OnUpdate() {
    if (!ReadyToSpawn()) return;
    _currentTimer += Time::DeltaTime();
    if (_currentTimer < EffectiveInterval()) return;
    Spawn();
    // One spawn at most per frame: time beyond the interval is dropped.
    _currentTimer = 0.f;
}

bool PickableSpawner::ReadyToSpawn() {
    if (!_definition || !ProductType()) return false;
    // Must precede the capacity test, or destroyed items would go on filling slots.
    ForgetDead();
    // A full pile holds the timer where it is.
    if (static_cast<int>(_spawnedPickables.size()) >= _definition->SpawningLayout().GetCapacity())
        return false;
    if (_stackingPoint) return true;
    // The feeding zone gives the pile its place; without one there is nowhere to put items.
    if (!_reportedNoStackingPoint)
        Log::Error("Pickable spawner has no stacking point (no feeding zone).", this);
    // Stays set, so the error is logged once and not every frame.
    _reportedNoStackingPoint = true;
    return false;
}

void PickableSpawner::Spawn() {
    PickablePool* pool = ProductType()->Pool();
    Pickable* item = pool ? pool->TakeFromPool() : nullptr;
    // OnUpdate resets the timer even when nothing was spawned, so the next try comes a full
    // interval later.
    if (!item) {
        if (!pool) Log::Error("Spawning pickable has no pool.", this);
        return;
    }
    Transform* t = item->transform();
    // The pile belongs to the building, wherever the item was left when it went back to its pool.
    t->SetParent(nullptr, true);
    t->SetPositionAndRotation(transform()->Position(), Quat(1.f, 0.f, 0.f, 0.f));
    const Transform* point = _stackingPoint.get();
    // The count before the item is added is its slot index: the first item gets slot 0.
    const Vec3 offset =
        QuorviaHelper::GetPoint(static_cast<int>(_spawnedPickables.size()), _definition->SpawningLayout());
    TweenHelper::Jump(t, point->Position() + point->Rotation() * offset, _definition->JumpDuration());
    _spawnedPickables.emplace_back(item);
}

void PickableSpawner::SetStockpilePoint(Transform* stockpilePoint) {
    _stackingPoint.Reset(stockpilePoint);
}

Transform* PickableSpawner::StackingPoint() const {
    return _stackingPoint.get();
}

}  // namespace qv
