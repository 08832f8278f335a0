// Gathering at scale, frame by frame: 20 gatherers, each in reach of 10 of the town's sources (trees
// and rocks alternating, 200 in all), holding the owned tool the first source asks for and hitting all
// ten at its rate. Sources throw logs and stones at their thresholds, fall, regrow; the thrown items
// jump out, wait 0.7 s and fly onto the gatherers' backs, so rewards are in flight every frame. What
// reaches a back is handed straight back to its pool, as a seller would take it, so that the frame
// settles into a steady state. Heap allocations are counted once pools, tween slots, routine frames
// and contacts are warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/RegisterGameplayTypes.h"
#include "gameplay/actors/HumanoidAnimationManager.h"
#include "gameplay/data/UniqueIntListVariable.h"
#include "gameplay/data/database/GatheringToolDefinitionLookup.h"
#include "gameplay/gathering/GatherableSource.h"
#include "gameplay/gathering/PickableGatherer.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/PickablePool.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kGatherers = 20;
constexpr int kSourcesEach = 10;
constexpr float kRingRadius = 2.5f;
constexpr float kReach = 3.f;
constexpr int kWarmSeconds = 30;
constexpr int kMeasuredSeconds = 60;

// A gatherer standing still: an inventory, the swing animation and its reach on a kinematic body.
qv::InventoryManager* Gatherer(const qv::Vec3& at, qv::GatheringToolDefinitionLookup* lookup) {
    qv::GameObject* actor = qv::GameObject::CreateInactive("Gatherer");
    actor->transform()->SetPosition(at);
    qv::Transform* back = qv::GameObject::Create("Back")->transform();
    back->SetParent(actor->transform(), false);
    back->SetLocalPosition(qv::Vec3(0.f, 1.f, -0.4f));
    qv::Transform* hand = qv::GameObject::Create("Hand")->transform();
    hand->SetParent(actor->transform(), false);
    hand->SetLocalPosition(qv::Vec3(0.5f, 0.9f, 0.3f));
    auto* body = actor->AddComponent<qv::RigidBody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* inventory = actor->AddComponent<qv::InventoryManager>();
    inventory->Visible().SetStackingPoint(back);
    inventory->Visible().SetLayout(qv::RowColumnHeight{2, 2, 4, 0.45f, 0.5f});
    inventory->Invisible().SetStackingPoint(back);
    auto* animator = actor->AddComponent<qv::Animator>();
    animator->AddParameter({"Speed", qv::AnimatorParameterType::Float});
    animator->AddParameter({"Work", qv::AnimatorParameterType::Int, 0.f, -1});
    animator->AddParameter({"WorkSpeed", qv::AnimatorParameterType::Float, 1.f});
    auto* animation = actor->AddComponent<qv::HumanoidAnimationManager>();
    animation->SetAnimator(animator);
    qv::GameObject* reach = qv::GameObject::Create("Reach");
    reach->transform()->SetParent(actor->transform(), false);
    auto* volume = reach->AddComponent<qv::SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(kReach);
    auto* gatherer = reach->AddComponent<qv::PickableGatherer>();
    gatherer->SetLookup(lookup);
    gatherer->SetInventoryManager(inventory);
    gatherer->SetPlayerHand(hand);
    gatherer->SetAnimationManager(animation);
    actor->SetActive(true);
    return inventory;
}

void BM_GatheringFrame(benchmark::State& state) {
    qv::Engine engine;
    qv::RegisterGameplayTypes();
    qv::Content::SetRoot(QV_CONTENT_ROOT);
    auto* owned = qv::Assets::Load<qv::UniqueIntListVariable>("assets/data/OwnedTools");
    owned->SetRuntimeValue(std::make_shared<qv::IntList>(qv::IntList{0, 1, 2}));
    auto* lookup = qv::Assets::Load<qv::GatheringToolDefinitionLookup>("assets/gathering/OwnedToolsLookup");
    auto* log = qv::Assets::Load<qv::PickableDefinition>("assets/pickables/Log");
    auto* stone = qv::Assets::Load<qv::PickableDefinition>("assets/pickables/Stone");
    // Room for every item in flight to wait in its pool between trips, so none is destroyed and remade.
    log->Pool()->SetMaxSize(1000);
    stone->Pool()->SetMaxSize(1000);
    qv::Prefab* tree = qv::Assets::LoadPrefab("prefabs/gathering/Tree");
    qv::Prefab* rock = qv::Assets::LoadPrefab("prefabs/gathering/Rock");

    std::vector<qv::InventoryManager*> gatherers;
    for (int g = 0; g < kGatherers; ++g) {
        const qv::Vec3 centre(static_cast<float>(g % 5) * 12.f, 0.f, static_cast<float>(g / 5) * 12.f);
        for (int i = 0; i < kSourcesEach; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kSourcesEach;
            const qv::Vec3 at = centre + kRingRadius * qv::Vec3(std::sin(a), 0.f, std::cos(a));
            (i % 2 ? rock : tree)->Instantiate(at, qv::Quat(1.f, 0.f, 0.f, 0.f));
        }
        gatherers.push_back(Gatherer(centre, lookup));
    }

    int64_t carried = 0;
    auto frame = [&] {
        engine.Frame(kFrame);
        for (qv::InventoryManager* inventory : gatherers) {
            qv::Pickable* item = nullptr;
            while (inventory->TakePickable(log, item) || inventory->TakePickable(stone, item)) {
                item->ReleaseToPool();
                ++carried;
            }
        }
    };
    for (int i = 0; i < kWarmSeconds * 60; ++i) frame();
    const uint64_t allocs = qv::bench::Allocations();
    const size_t slots = qv::TweenManager::Get().SlotCount();
    carried = 0;
    for (auto _ : state) frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(qv::bench::Allocations() - allocs) / frames;
    state.counters["tween_pool_growth"] = static_cast<double>(qv::TweenManager::Get().SlotCount() - slots);
    state.counters["items_per_second"] = static_cast<double>(carried) / (frames * kFrame);
    qv::Content::SetRoot("");
}
BENCHMARK(BM_GatheringFrame)->Iterations(kMeasuredSeconds * 60)->Unit(benchmark::kMicrosecond);

}  // namespace
