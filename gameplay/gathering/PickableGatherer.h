#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qv {

class GatherableSource;
class GatheringTool;
class GatheringToolDefinitionLookup;
class HumanoidAnimationManager;
class InventoryManager;
template <class T>
class TypeBuilder;

// The player's gathering: sources entering its trigger volume wait as pending; standing still, the best
// owned tool for the first of them is put in the hand, every pending source is handed to it, the swing
// of the tool's type plays at one swing per UseInterval, and what the sources throw out is added to the
// inventory 0.7 s after it was thrown. Moving stops the swing and the hits at once; the tool stays in the
// hand until the last of its sources has left.
//
// It sits on an object of its own below the character, with its own trigger volume, so that its reach
// is not mistaken for the character's body by zones and unlockers.
class PickableGatherer : public Component {
  public:
    const char* TypeName() const override { return "PickableGatherer"; }

    static constexpr float kCollectDelay = 0.7f;

    // The tool in the hand, or null.
    GatheringTool* ActiveGatheringTool() const;
    int PendingCount() const { return static_cast<int>(_gatherableSources.size()); }

    // Puts the best owned tool for the source in the hand: the highest Tier among the owned tools that
    // can gather it, ties to the one owned first. False when none fits.
    bool TryInstantiateTool(GatherableSource* gatherableSource);
    // A source threw items out: they go into the inventory after the delay.
    void GatherableSource_GatheredPickableInstantiated(GatherableSource& source);

    // Configuration, for tests and tools; set before the gatherer is created.
    void SetLookup(GatheringToolDefinitionLookup* lookup) { _gatheringToolDefinitionLookup = lookup; }
    void SetInventoryManager(InventoryManager* inventory);
    void SetPlayerHand(Transform* hand);
    void SetAnimationManager(HumanoidAnimationManager* manager);

    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<PickableGatherer>& b);

    struct Pending {
        ObjectId object;  // the source's scene object, which an exit still names while it is destroyed
        Ref<GatherableSource> source;
    };
    GatherableSource* SourceLeaving(Collider& other) const;
    void StopInteraction();
    void DisableTool();
    void HandOver(GatherableSource* source);
    void DropTool();
    Routine DelayedAddPickable(Ref<GatherableSource> source);

    GatheringToolDefinitionLookup* _gatheringToolDefinitionLookup = nullptr;
    Ref<InventoryManager> _inventoryManager;
    Ref<Transform> _playerHand;
    Ref<HumanoidAnimationManager> _humanoidAnimationManager;
    std::vector<Pending> _gatherableSources;
    Ref<GatheringTool> _activeGatheringTool;
    WaitSeconds _delayedCollectWait{kCollectDelay};
};

}  // namespace qv
