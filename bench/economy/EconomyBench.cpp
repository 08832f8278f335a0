// The town's trade loop, frame by frame: a wheat field piling sheaves on its feeding zone with a carrier
// standing in it, and a seller (the market stall, paying with rising numbers, or the bank, paying with
// coins that fly to the money counter) with a second carrier standing in its collecting zone. Each frame
// the sheaves that reached the first carrier are handed to the second, as a worker would carry them, so
// that spawning, feeding, collecting, item jumps, floating gains and the counter all run at once. Heap
// allocations are counted once the pools and tween slots are warm.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/AllocCounter.h"
#include "engine/core/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/processors/spawners/PickableSpawner.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kSimulatedSeconds = 60;

enum class Seller { Market, Bank };

// A carrier with a pile on its back and a store, standing at the given place; it may always trade.
qv::InventoryManager* Carrier(const char* name, const qv::Vec3& at) {
    qv::GameObject* actor = qv::GameObject::CreateInactive(name);
    actor->transform()->SetPosition(at);
    qv::Transform* back = qv::GameObject::Create("Back")->transform();
    back->SetParent(actor->transform(), false);
    back->SetLocalPosition(qv::Vec3(0.f, 1.f, -0.4f));
    auto* body = actor->AddComponent<qv::CapsuleCollider>();
    body->SetRadius(0.4f);
    body->SetHeight(1.8f);
    auto* rigid = actor->AddComponent<qv::RigidBody>();
    rigid->SetIsKinematic(true);
    rigid->SetUseGravity(false);
    auto* inventory = actor->AddComponent<qv::InventoryManager>();
    inventory->Visible().SetStackingPoint(back);
    inventory->Visible().SetLayout(qv::RowColumnHeight{2, 2, 2, 0.45f, 0.5f});
    inventory->Invisible().SetStackingPoint(back);
    inventory->Invisible().SetCapacity(100);
    actor->SetActive(true);
    return inventory;
}

void BM_TradeLoop(benchmark::State& state) {
    const Seller seller = static_cast<Seller>(state.range(0));
    qv::Engine engine;
    qv::RegisterGameplayTypes();
    qv::Content::SetRoot(QV_CONTENT_ROOT);
    auto* wheat = qv::Assets::Load<qv::PickableDefinition>("assets/pickables/Wheat");
    auto* money = qv::Assets::Load<qv::IntVariable>("assets/pickables/variables/Money");

    qv::GameObject* camera = qv::GameObject::Create("Main Camera");
    camera->transform()->SetPosition(qv::Vec3(0.f, 11.f, -9.f));
    camera->transform()->SetEulerAngles(qv::Vec3(50.f, 0.f, 0.f));
    camera->AddComponent<qv::Camera>();
    qv::Assets::LoadPrefab("prefabs/economy/MoneyCounter")->Instantiate();

    // The field at (0, 0, -12): its feeding zone is 4 units in front. Three upgrades make a sheaf every
    // eighth of a second, as fast as a busy field goes.
    qv::GameObject* field = qv::Assets::LoadPrefab("prefabs/buildings/WheatField")
                                ->Instantiate(qv::Vec3(0.f, 0.f, -12.f), qv::Quat(1.f, 0.f, 0.f, 0.f));
    for (int i = 0; i < 3; ++i) field->GetComponent<qv::PickableSpawner>()->Upgrade();
    // The seller at (10, 0, 0) facing -z: its collecting zone lies 2.2 to 2.6 units in front.
    const char* sellerPrefab =
        seller == Seller::Market ? "prefabs/buildings/SellerMarketStall" : "prefabs/buildings/SellerBank";
    const qv::Quat facingSouth(0.f, 0.f, 1.f, 0.f);
    qv::GameObject* building =
        qv::Assets::LoadPrefab(sellerPrefab)->Instantiate(qv::Vec3(10.f, 0.f, 0.f), facingSouth);
    const qv::Vec3 collectAt = building->transform()->Find("Collecting Zone")->Position();

    qv::InventoryManager* picker = Carrier("Picker", qv::Vec3(0.f, 0.f, -8.f));
    qv::InventoryManager* carrier = Carrier("Carrier", qv::Vec3(collectAt.x, 0.f, collectAt.z));

    auto frame = [&] {
        qv::Pickable* sheaf = nullptr;
        while (picker->TakePickable(wheat, sheaf)) carrier->AddPickable(sheaf);
        engine.Frame(kFrame);
    };
    for (int i = 0; i < 10 * 60; ++i) frame();  // warm: pools, tween slots and routine frames at their peak
    const int32_t moneyBefore = money->RuntimeValue();
    const uint64_t allocs = qv::bench::Allocations();
    const size_t slots = qv::TweenManager::Get().SlotCount();
    for (auto _ : state) frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(qv::bench::Allocations() - allocs) / frames;
    state.counters["tween_pool_growth"] = static_cast<double>(qv::TweenManager::Get().SlotCount() - slots);
    state.counters["money_per_second"] =
        static_cast<double>(money->RuntimeValue() - moneyBefore) / (frames * kFrame);
}
BENCHMARK(BM_TradeLoop)
    ->Arg(static_cast<int>(Seller::Market))
    ->Arg(static_cast<int>(Seller::Bank))
    ->Iterations(kSimulatedSeconds * 60)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
