// A town of 50 mills (stockpilers: wheat into flour) and 50 bakeries (multiple-condition buildings: two
// flour and a wheat into three loaves, each with its board), frame by frame. At every building one
// carrier stands in the collecting zone and another in the feeding zone, and the zones work every frame:
// before each frame the first carrier is topped up with inputs from their pools and what the second was
// handed goes back to its pool, as if workers came and went. So every frame inputs are collected and
// jump in, items are turned, batches are made, boards change and products are handed out. Heap
// allocations are counted once the pools, piles and tween slots are warm.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"
#include "gameplay/processors/transformers/MultipleConditionDefinition.h"
#include "gameplay/processors/transformers/StockpilerDefinition.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kSimulatedSeconds = 60;
constexpr int kEachKind = 50;
constexpr float kSpacing = 14.f;

// A carrier with a pile on its back standing at the given place; it may always trade.
qv::InventoryManager* Carrier(const qv::Vec3& at) {
    qv::GameObject* actor = qv::GameObject::CreateInactive("Carrier");
    actor->transform()->SetPosition(at);
    qv::Transform* back = qv::GameObject::Create("Back")->transform();
    back->SetParent(actor->transform(), false);
    back->SetLocalPosition(qv::Vec3(0.f, 1.f, -0.4f));
    auto* body = actor->AddComponent<qv::CapsuleCollider>();
    body->SetRadius(0.4f);
    body->SetHeight(1.8f);
    body->SetCenter(qv::Vec3(0.f, 0.9f, 0.f));
    auto* rigid = actor->AddComponent<qv::RigidBody>();
    rigid->SetIsKinematic(true);
    rigid->SetUseGravity(false);
    auto* inventory = actor->AddComponent<qv::InventoryManager>();
    inventory->Visible().SetStackingPoint(back);
    inventory->Visible().SetLayout(qv::RowColumnHeight{2, 2, 3, 0.45f, 0.5f});
    inventory->Invisible().SetStackingPoint(back);
    inventory->Invisible().SetCapacity(100);
    actor->SetActive(true);
    return inventory;
}

struct Site {
    qv::InventoryManager* feeder = nullptr;
    qv::InventoryManager* taker = nullptr;
};

// A building from its town prefab, with a carrier in each of its zones.
Site Build(const char* prefab, const qv::Vec3& at) {
    qv::GameObject* b = qv::Assets::LoadPrefab(prefab)->Instantiate(at, qv::Quat(1.f, 0.f, 0.f, 0.f));
    const qv::Vec3 in = b->transform()->Find("Collecting Zone")->Position();
    const qv::Vec3 out = b->transform()->Find("Feeding Zone")->Position();
    return {Carrier(qv::Vec3(in.x, 0.f, in.z)), Carrier(qv::Vec3(out.x, 0.f, out.z))};
}

int Count(const qv::InventoryManager* inventory, const qv::PickableDefinition* kind) {
    int n = 0;
    for (const qv::Ref<qv::Pickable>& p : inventory->Visible().Pickables()) n += p && p->Definition() == kind;
    return n;
}

void TopUp(qv::InventoryManager* inventory, qv::PickableDefinition* kind, int count) {
    for (int n = Count(inventory, kind); n < count; ++n) {
        qv::Pickable* p = kind->Pool()->TakeFromPool();
        p->transform()->SetPosition(inventory->transform()->Position());
        inventory->AddPickable(p);
    }
}

// Hands back to its pool what the carrier was given; returns how many.
int Empty(qv::InventoryManager* inventory, qv::PickableDefinition* kind) {
    int n = 0;
    qv::Pickable* p = nullptr;
    while (inventory->TakePickable(kind, p)) {
        p->ReleaseToPool();
        ++n;
    }
    return n;
}

void BM_TransformerTown(benchmark::State& state) {
    qv::Engine engine;
    qv::RegisterGameplayTypes();
    qv::Content::SetRoot(QV_CONTENT_ROOT);
    auto* wheat = qv::Assets::Load<qv::PickableDefinition>("assets/pickables/Wheat");
    auto* flour = qv::Assets::Load<qv::PickableDefinition>("assets/pickables/Flour");
    auto* bread = qv::Assets::Load<qv::PickableDefinition>("assets/pickables/Bread");
    // A busy town: zones that trade every frame, a mill that turns an item as often as it can, and
    // pools that keep every item the town has in play.
    auto* mill = qv::Assets::Load<qv::StockpilerDefinition>("assets/processors/transformers/Mill");
    mill->SetModifyingDurationPerItem(0.01f);
    mill->SetCollectingFromInventoryInterval(0.01f);
    mill->SetInventoryFeedingInterval(0.01f);
    auto* bakery = qv::Assets::Load<qv::MultipleConditionDefinition>("assets/processors/transformers/Bakery");
    bakery->SetCollectingFromInventoryInterval(0.01f);
    bakery->SetInventoryFeedingInterval(0.01f);
    for (qv::PickableDefinition* kind : {wheat, flour, bread}) kind->Pool()->SetMaxSize(4000);

    std::vector<Site> mills, bakeries;
    for (int i = 0; i < kEachKind; ++i) {
        const float x = kSpacing * static_cast<float>(i % 10), z = kSpacing * static_cast<float>(i / 10);
        mills.push_back(Build("prefabs/buildings/Mill", qv::Vec3(x, 0.f, z)));
        bakeries.push_back(Build("prefabs/buildings/Bakery", qv::Vec3(x, 0.f, z + 5.f * kSpacing)));
    }

    int64_t made = 0;
    auto frame = [&] {
        for (const Site& s : mills) {
            TopUp(s.feeder, wheat, 4);
            made += Empty(s.taker, flour);
        }
        for (const Site& s : bakeries) {
            TopUp(s.feeder, flour, 4);
            TopUp(s.feeder, wheat, 2);
            made += Empty(s.taker, bread);
        }
        engine.Frame(kFrame);
    };
    for (int i = 0; i < 10 * 60; ++i) frame();  // warm: pools, piles, tween slots and routine frames
    made = 0;
    const uint64_t allocs = qv::bench::Allocations();
    const size_t slots = qv::TweenManager::Get().SlotCount();
    for (auto _ : state) frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(qv::bench::Allocations() - allocs) / frames;
    state.counters["tween_pool_growth"] = static_cast<double>(qv::TweenManager::Get().SlotCount() - slots);
    state.counters["products_per_frame"] = static_cast<double>(made) / frames;
}
BENCHMARK(BM_TransformerTown)->Iterations(kSimulatedSeconds * 60)->Unit(benchmark::kMicrosecond);

}  // namespace
