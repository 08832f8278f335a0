/*
 * Puts a suitable tool in the hand when gatherable sources come into reach, and collects what they
 * throw out. Trigger entry only queues a source; OnUpdate picks a tool for the oldest queued one,
 * then moves the queue into the tool, whose own update does the hitting. From then on each reward
 * event starts a delayed routine that carries the thrown items to the inventory. Trigger exit
 * undoes the hand-over, and the tool is destroyed once its last source has left. While the
 * inventory is absent or not interactable, OnUpdate only switches the tool and the animation off.
 */
#include "gameplay/gathering/PickableGatherer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "gameplay/actors/HumanoidAnimationManager.h"
#include "gameplay/data/database/GatheringToolDefinitionLookup.h"
#include "gameplay/gathering/GatherableSource.h"
#include "gameplay/gathering/GatheringTool.h"
#include "gameplay/gathering/GatheringToolDefinition.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/pickables/Pickable.h"

namespace qv {
namespace {
constexpr size_t kExpectedSources = 8;
// Starting value of the search for the highest tier; a tool must exceed it to be chosen.
constexpr int kNoTier = -99999;
}  // namespace

void PickableGatherer::Reflect(TypeBuilder<PickableGatherer>& b) {
    b.Field("gatheringToolDefinitionLookup", &PickableGatherer::_gatheringToolDefinitionLookup);
    b.Field("_inventoryManager", &PickableGatherer::_inventoryManager);
    b.Field("_playerHand", &PickableGatherer::_playerHand);
    b.Field("_humanoidAnimationManager", &PickableGatherer::_humanoidAnimationManager);
}

GatheringTool* PickableGatherer::ActiveGatheringTool() const {
    return _activeGatheringTool.get();
}

void PickableGatherer::SetInventoryManager(InventoryManager* inventory) {
    _inventoryManager.Reset(inventory);
}

void PickableGatherer::SetPlayerHand(Transform* hand) {
    _playerHand.Reset(hand);
}

void PickableGatherer::SetAnimationManager(HumanoidAnimationManager* manager) {
    _humanoidAnimationManager.Reset(manager);
}

void PickableGatherer::OnCreate() {
    _gatherableSources.reserve(kExpectedSources);
    // Absent references are only logged here; the code that uses each one checks it again.
    if (!_gatheringToolDefinitionLookup)
        Log::Error("PickableGatherer has no gatheringToolDefinitionLookup.", this);
    if (!_inventoryManager) Log::Error("PickableGatherer has no _inventoryManager.", this);
    if (!_playerHand)
        Log::Error("PickableGatherer has no _playerHand; tools are held at its own origin.", this);
    if (!_humanoidAnimationManager) Log::Error("PickableGatherer has no _humanoidAnimationManager.", this);
}

void PickableGatherer::OnDisable() {
    // A gatherer switched off must not leave its tool hitting on its own.
    StopInteraction();
    DisableTool();
}

void PickableGatherer::OnUpdate() {
    const InventoryManager* inventory = _inventoryManager.get();
    // The tool and the queue are kept, so gathering can resume with the same sources when the
    // inventory is interactable again.
    if (!inventory || !inventory->IsInteractable()) {
        StopInteraction();
        DisableTool();
        return;
    }
    // Done before counting, since the front entry is used to choose the tool and a dead one would
    // block the choice for those behind it.
    std::erase_if(_gatherableSources, [](const Pending& p) { return !p.source; });
    const int n = static_cast<int>(_gatherableSources.size());
    if (n >= 1 && !_activeGatheringTool) TryInstantiateTool(_gatherableSources.front().source.get());
    GatheringTool* tool = _activeGatheringTool.get();
    // With no fitting tool the queue stays as it is and the search is repeated next frame, so a
    // tool that becomes available later is still picked up.
    if (!tool) return;
    // Switches the tool back on after depletion or a pause; the check below may turn it off again
    // in the same frame.
    tool->SetEnabled(true);
    const GatheringToolDefinition* definition = tool->GatheringToolDefinition();
    // The second argument is hits per second: an interval of 0.5 s gives 2.
    if (HumanoidAnimationManager* animation = _humanoidAnimationManager.get(); animation && definition)
        animation->PlayInteraction(definition->InteractionAnimationId(), 1.f / definition->UseInterval());
    // Also true for a new tool, whose list is still empty: it is off for this frame and starts on
    // the next, once the sources below are in its list.
    if (tool->AllSourcesDepleted()) {
        StopInteraction();
        tool->SetEnabled(false);
    }
    // Newest first, whatever kind they are: once in the tool's list every source is hit.
    for (int i = n - 1; i >= 0; --i) {
        // Going backwards, erasing entry i leaves the indices still to be visited unchanged.
        HandOver(_gatherableSources[static_cast<size_t>(i)].source.get());
        _gatherableSources.erase(_gatherableSources.begin() + i);
    }
}

bool PickableGatherer::TryInstantiateTool(GatherableSource* gatherableSource) {
    if (!gatherableSource || !_gatheringToolDefinitionLookup) return false;
    GatheringToolDefinition* best = nullptr;
    int bestTier = kNoTier;
    for (GatheringToolDefinition* definition : _gatheringToolDefinitionLookup->AvailableObjects()) {
        // An empty database slot, or a tool that has nothing to hold (logged when it loaded).
        if (!definition || !definition->GatheringToolTemplate()) continue;
        // Strictly greater, so the first of equal tiers wins: fitting tools of tiers 1, 3, 3 give
        // the second one.
        if (definition->CanGather(gatherableSource->GatherableDefinition()) &&
            definition->Tier() > bestTier) {
            best = definition;
            bestTier = definition->Tier();
        }
    }
    if (!best) return false;
    Transform* hand = _playerHand ? _playerHand.get() : transform();
    GatheringTool* tool = best->GatheringToolTemplate().Instantiate(hand);
    if (!tool) return false;
    // The tool's OnUpdate does nothing until it has a definition.
    tool->SetGatheringToolDefinition(best);
    _activeGatheringTool.Reset(tool);
    return true;
}

void PickableGatherer::HandOver(GatherableSource* source) {
    GatheringTool* tool = _activeGatheringTool.get();
    if (!source || !tool) return;
    tool->AddGatherable(source);
    source->GatheredPickableInstantiated
        .Subscribe<&PickableGatherer::GatherableSource_GatheredPickableInstantiated>(this);
}

void PickableGatherer::OnTriggerEnter(Collider& other) {
    if (auto* source = other.gameObject()->GetComponent<GatherableSource>())
        _gatherableSources.push_back({other.gameObject()->Id(), Ref<GatherableSource>(source)});
}

GatherableSource* PickableGatherer::SourceLeaving(Collider& other) const {
    GameObject* object = other.gameObject();
    if (auto* source = object->GetComponent<GatherableSource>()) return source;
    // A source being destroyed no longer answers GetComponent: look for it among those we know.
    for (const Pending& p : _gatherableSources)
        if (p.object == object->Id() && p.source) return p.source.get();
    if (const GatheringTool* tool = _activeGatheringTool.get())
        for (const Ref<GatherableSource>& s : tool->GatherableSources())
            if (s->gameObject() == object) return s.get();
    return nullptr;
}

// The source may still be queued or already handed over, so both the queue and the tool are
// searched.
void PickableGatherer::OnTriggerExit(Collider& other) {
    GatherableSource* source = SourceLeaving(other);
    if (!source) return;
    const ObjectId object = other.gameObject()->Id();
    auto pending = std::find_if(_gatherableSources.begin(), _gatherableSources.end(),
                                [object](const Pending& p) { return p.object == object; });
    if (pending != _gatherableSources.end()) _gatherableSources.erase(pending);
    GatheringTool* tool = _activeGatheringTool.get();
    if (!tool) return;
    tool->RemoveGatherable(source);
    source->GatheredPickableInstantiated
        .Unsubscribe<&PickableGatherer::GatherableSource_GatheredPickableInstantiated>(this);
    if (!tool->HasInteractableGatherable()) DropTool();
}

void PickableGatherer::DropTool() {
    // Disabled first, so that no further hit depends on when the destruction takes effect.
    if (GatheringTool* tool = _activeGatheringTool.get()) {
        tool->SetEnabled(false);
        Object::Destroy(tool->gameObject());
    }
    // The empty reference is what lets OnUpdate choose a new tool, perhaps of another kind, for
    // the next source.
    _activeGatheringTool.Reset();
    StopInteraction();
}

void PickableGatherer::StopInteraction() {
    if (HumanoidAnimationManager* animation = _humanoidAnimationManager.get()) animation->StopInteraction();
}

// Unlike DropTool this keeps the tool and its sources, so OnUpdate can switch it on again.
void PickableGatherer::DisableTool() {
    if (GatheringTool* tool = _activeGatheringTool.get()) tool->SetEnabled(false);
}

void PickableGatherer::GatherableSource_GatheredPickableInstantiated(GatherableSource& source) {
    StartRoutine(DelayedAddPickable(Ref<GatherableSource>(&source)));
}

// The Ref is taken by value because the routine outlives the call that starts it; a reference
// parameter would be left pointing at a dead temporary after the wait.
Routine PickableGatherer::DelayedAddPickable(Ref<GatherableSource> source) {
    co_await _delayedCollectWait;
    // The source's one list: items thrown by later hits during the wait come along, and a later routine
    // may find it empty. A source destroyed meanwhile took its items with it; an inventory destroyed
    // meanwhile gets nothing (the items stay on the ground for the next collection).
    GatherableSource* from = source.get();
    InventoryManager* inventory = _inventoryManager.get();
    if (!from || !inventory) co_return;
    std::vector<Ref<Pickable>>& items = from->InstantiatedPickables();
    for (Ref<Pickable>& item : items) {
        Pickable* pickable = item.get();
        item.Reset();  // out of the list before it is carried, so it is never in both
        if (pickable) inventory->AddPickable(pickable);
    }
    items.clear();
}

}  // namespace qv
