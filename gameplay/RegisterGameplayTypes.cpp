/*
 * Fills the type registry with the game's components, assets, structs and enums in one call, so
 * that content loaded afterwards can refer to them. The whole job runs inside the initialiser of a
 * function-local static, which is what turns a repeated call into a no-op. The engine's types go
 * in first, then the game's, grouped roughly by source folder. What a type exposes is not decided
 * here: the class's own Reflect lists its fields and methods, and the call here fixes only the
 * kind it is registered as. A new type therefore needs its include, a line in the list and, if it
 * has data to load, a Reflect.
 */
#include "gameplay/RegisterGameplayTypes.h"

#include "engine/RegisterEngineTypes.h"
#include "engine/core/Reflection.h"
#include "gameplay/actors/CarryPose.h"
#include "gameplay/actors/ActorMovementData.h"
#include "gameplay/actors/HumanoidAnimationManager.h"
#include "gameplay/actors/InputChannel.h"
#include "gameplay/actors/JoystickBlocker.h"
#include "gameplay/actors/QuorviaMover.h"
#include "gameplay/actors/UIJoystick.h"
#include "gameplay/audio/ButtonClickSound.h"
#include "gameplay/audio/InventorySounds.h"
#include "gameplay/audio/ValueSounds.h"
#include "gameplay/booting/FrameRateUnlocker.h"
#include "gameplay/booting/GameBooter.h"
#include "gameplay/booting/LoadingScreenTween.h"
#include "gameplay/camera/CameraOccluder.h"
#include "gameplay/camera/OccluderCutaway.h"
#include "gameplay/data/AutomaticSaveLoad.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/SaveManager.h"
#include "gameplay/data/UniqueIntListVariable.h"
#include "gameplay/data/database/GatheringToolDatabase.h"
#include "gameplay/data/database/GatheringToolDefinitionLookup.h"
#include "gameplay/economy/AnimatedResourceEntity.h"
#include "gameplay/economy/AwayEarnings.h"
#include "gameplay/economy/FloatingImageResourceAnimator.h"
#include "gameplay/economy/FloatingTextResourceAnimator.h"
#include "gameplay/economy/ResourceSpender.h"
#include "gameplay/economy/ResourceTargetImage.h"
#include "gameplay/economy/SavedUnlock.h"
#include "gameplay/economy/Unlocker.h"
#include "gameplay/experimental/EnemyAI.h"
#include "gameplay/experimental/SceneRestart.h"
#include "gameplay/gathering/GatherableDefinition.h"
#include "gameplay/gathering/GatherableSource.h"
#include "gameplay/gathering/GatheringTool.h"
#include "gameplay/gathering/GatheringToolDefinition.h"
#include "gameplay/gathering/GatheringToolType.h"
#include "gameplay/gathering/HitPointThreshold.h"
#include "gameplay/gathering/PickableGatherer.h"
#include "gameplay/gathering/Threshold.h"
#include "gameplay/guidance/Guidance.h"
#include "gameplay/guidance/GuidanceStep.h"
#include "gameplay/helpers/RowColumnHeight.h"
#include "gameplay/hud/HudLabelGuard.h"
#include "gameplay/hud/NarrowScreenLayout.h"
#include "gameplay/interactables/GatheringToolSeller.h"
#include "gameplay/interactables/InteractablePopup.h"
#include "gameplay/interactables/InteractableTweener.h"
#include "gameplay/interactables/InventoryCollectingZone.h"
#include "gameplay/interactables/InventoryFeedingZone.h"
#include "gameplay/interactables/LidOpener.h"
#include "gameplay/inventory/InventoryInvisible.h"
#include "gameplay/inventory/InventoryManager.h"
#include "gameplay/inventory/InventoryVisible.h"
#include "gameplay/inventory/PileFullMark.h"
#include "gameplay/level_generation/Group.h"
#include "gameplay/level_generation/LevelGenerationTrigger.h"
#include "gameplay/level_generation/LevelGenerator.h"
#include "gameplay/level_generation/LevelGeneratorDefinition.h"
#include "gameplay/level_generation/Portal.h"
#include "gameplay/level_generation/SpawnableGroup.h"
#include "gameplay/level_generation/Tile.h"
#include "gameplay/menus/AccountMenu.h"
#include "gameplay/menus/PauseMenu.h"
#include "gameplay/monitors/ConditionMonitorEntity.h"
#include "gameplay/monitors/IntVariableMonitor.h"
#include "gameplay/monitors/MultipleConditionMonitor.h"
#include "gameplay/pickables/Pickable.h"
#include "gameplay/pickables/PickableDefinition.h"
#include "gameplay/pools/AnimatedResourceEntityPool.h"
#include "gameplay/pools/PickablePool.h"
#include "gameplay/pools/PoolInformer.h"
#include "gameplay/pools/TextPool.h"
#include "gameplay/processors/sellers/PickableSellerFloatingImage.h"
#include "gameplay/processors/sellers/PickableSellerFloatingText.h"
#include "gameplay/processors/sellers/SellerFloatingImageDefinition.h"
#include "gameplay/processors/sellers/SellerFloatingTextDefinition.h"
#include "gameplay/processors/spawners/GrowWithSpawner.h"
#include "gameplay/processors/spawners/PickableSpawner.h"
#include "gameplay/processors/spawners/SpawnerDefinition.h"
#include "gameplay/processors/transformers/MultipleConditionDefinition.h"
#include "gameplay/processors/transformers/MultipleConditionRuleset.h"
#include "gameplay/processors/transformers/PickableDefinitionCountPair.h"
#include "gameplay/processors/transformers/PickableTransformerMultipleCondition.h"
#include "gameplay/processors/transformers/PickableTransformerStockpiler.h"
#include "gameplay/processors/transformers/SpinWhileWorking.h"
#include "gameplay/processors/transformers/StockpilerDefinition.h"
#include "gameplay/processors/transformers/StockpilerRuleset.h"
#include "gameplay/tweenfeedbacks/ModelBurst.h"
#include "gameplay/tweenfeedbacks/PopIn.h"
#include "gameplay/tweenfeedbacks/PunchScaleFeedback.h"
#include "gameplay/tweenfeedbacks/ShakePositionFeedback.h"
#include "gameplay/tweenfeedbacks/ShakeScaleFeedback.h"
#include "gameplay/tweenfeedbacks/TweenFeedback.h"
#include "gameplay/workers/WorkerAssigner.h"
#include "gameplay/workers/WorkerManager.h"
#include "gameplay/workers/WorkerMover.h"

namespace qv {

void RegisterGameplayTypes() {
    // The language runs this initialiser on the first call and makes other threads that arrive
    // meanwhile wait for it, so no caller returns to a half-filled registry. Nothing called from
    // the lambda may call RegisterGameplayTypes again: re-entering a static's initialisation on
    // the same thread is undefined. If a registration throws, the static stays uninitialised and
    // the next call starts over from the engine's types.
    static const bool registered = [] {
        RegisterEngineTypes();
        // actors
        RegisterAsset<ActorMovementData>();
        // The call has to agree with the base class: HumanoidAnimationManager and CarryPose derive
        // from Component, ActorMovementData from DefinitionAsset. A class that keeps Reflect
        // private, as HumanoidAnimationManager does, befriends TypeAccess; CarryPose leaves its
        // Reflect public instead.
        RegisterComponent<HumanoidAnimationManager>();
        RegisterComponent<CarryPose>();
        // An asset rather than a component, because UIJoystick, JoystickBlocker and QuorviaMover
        // hold pointers to a channel and meet only there. It declares no Reflect of its own: it
        // consists of events, and their subscribers join at run time.
        RegisterAsset<InputChannel>();
        RegisterComponent<JoystickBlocker>();
        // Its Reflect names a method, SpeedUp, besides the fields. Only the concrete class is
        // registered; its second base, IInteractor, is a plain interface and has no entry here.
        RegisterComponent<QuorviaMover>();
        RegisterComponent<UIJoystick>();
        // audio
        RegisterComponent<ButtonClickSound>();
        RegisterComponent<InventorySounds>();
        RegisterComponent<ValueSounds>();
        // booting
        RegisterComponent<FrameRateUnlocker>();
        RegisterComponent<GameBooter>();
        RegisterComponent<LoadingScreenTween>();
        // data
        RegisterComponent<AutomaticSaveLoad>();
        RegisterAsset<IntVariable>();
        RegisterAsset<SaveManager>();
        RegisterAsset<UniqueIntListVariable>();
        // data/database
        RegisterAsset<GatheringToolDatabase>();
        RegisterAsset<GatheringToolDefinitionLookup>();
        // economy
        RegisterComponent<AnimatedResourceEntity>();
        // No header in the include list bears this struct's name, so it arrives through another
        // one. Check for such types before dropping an include that looks unneeded.
        RegisterStruct<AwayEarner>();
        RegisterComponent<AwayEarnings>();
        RegisterAsset<FloatingImageResourceAnimator>();
        RegisterAsset<FloatingTextResourceAnimator>();
        RegisterComponent<ResourceSpender>();
        RegisterComponent<ResourceTargetImage>();
        RegisterComponent<SavedUnlock>();
        RegisterComponent<Unlocker>();
        // experimental
        RegisterComponent<EnemyAI>();
        RegisterComponent<SceneRestart>();
        // gathering
        RegisterAsset<GatherableDefinition>();
        RegisterComponent<GatherableSource>();
        RegisterComponent<GatheringTool>();
        RegisterAsset<GatheringToolDefinition>();
        RegisterAsset<GatheringToolType>();
        RegisterStruct<Threshold>();
        RegisterStruct<HitPointThreshold>();
        RegisterComponent<PickableGatherer>();
        // guidance
        RegisterEnum<GuidanceTrigger>({{"PickUp", GuidanceTrigger::PickUp},
                                       {"Sale", GuidanceTrigger::Sale},
                                       {"Payment", GuidanceTrigger::Payment},
                                       {"Bought", GuidanceTrigger::Bought},
                                       {"Visited", GuidanceTrigger::Visited}});
        // The enum registered just above pairs each value with its text by hand, since enumerators
        // carry no names at run time. The text is independent of the C++ spelling: renaming an
        // enumerator changes only the right side of its pair, while changing a string changes the
        // name under which the value is registered. A value added to GuidanceTrigger has no text
        // until it gets a pair there.
        RegisterStruct<GuidanceStep>();
        RegisterComponent<Guidance>();
        // camera
        RegisterComponent<CameraOccluder>();
        RegisterComponent<OccluderCutaway>();
        // hud
        RegisterComponent<HudLabelGuard>();
        RegisterComponent<NarrowScreenLayout>();
        // helpers
        RegisterStruct<RowColumnHeight>();
        // interactables
        RegisterComponent<GatheringToolSeller>();
        RegisterComponent<InteractablePopup>();
        RegisterComponent<InteractableTweener>();
        RegisterComponent<InventoryCollectingZone>();
        RegisterComponent<InventoryFeedingZone>();
        RegisterComponent<LidOpener>();
        // inventory
        RegisterStruct<InventoryInvisible>();
        RegisterComponent<InventoryManager>();
        RegisterStruct<InventoryVisible>();
        RegisterComponent<PileFullMark>();
        // level_generation
        RegisterComponent<Group>();
        RegisterComponent<LevelGenerationTrigger>();
        // A name does not tell the kind: LevelGenerator is an asset while LevelGenerationTrigger
        // is a component, and SaveManager and WorkerManager are assets while InventoryManager is a
        // component. Look at the base class before choosing the call for a new type.
        RegisterAsset<LevelGenerator>();
        RegisterAsset<LevelGeneratorDefinition>();
        RegisterComponent<Portal>();
        RegisterStruct<SpawnableGroup>();
        RegisterComponent<Tile>();
        // menus
        RegisterComponent<AccountMenu>();
        RegisterComponent<PauseMenu>();
        // monitors
        RegisterComponent<ConditionMonitorEntity>();
        RegisterComponent<IntVariableMonitor>();
        RegisterComponent<MultipleConditionMonitor>();
        // pickables
        RegisterComponent<Pickable>();
        RegisterAsset<PickableDefinition>();
        // pools
        RegisterAsset<AnimatedResourceEntityPool>();
        RegisterAsset<PickablePool>();
        RegisterComponent<PoolInformer>();
        RegisterAsset<TextPool>();
        // processors/sellers
        RegisterComponent<PickableSellerFloatingImage>();
        RegisterComponent<PickableSellerFloatingText>();
        RegisterAsset<SellerFloatingImageDefinition>();
        RegisterAsset<SellerFloatingTextDefinition>();
        // processors/spawners
        RegisterComponent<PickableSpawner>();
        RegisterComponent<GrowWithSpawner>();
        RegisterAsset<SpawnerDefinition>();
        // processors/transformers
        RegisterAsset<MultipleConditionDefinition>();
        RegisterAsset<MultipleConditionRuleset>();
        RegisterStruct<PickableDefinitionCountPair>();
        RegisterComponent<PickableTransformerMultipleCondition>();
        RegisterComponent<PickableTransformerStockpiler>();
        RegisterComponent<SpinWhileWorking>();
        // ModelBurst and PopIn come from the tweenfeedbacks folder although they are listed among
        // the transformers. They are components, unlike the four feedback types further down,
        // which are assets.
        RegisterComponent<ModelBurst>();
        RegisterComponent<PopIn>();
        RegisterAsset<StockpilerDefinition>();
        RegisterAsset<StockpilerRuleset>();
        // tweenfeedbacks
        RegisterAsset<PunchScaleFeedback>();
        RegisterAsset<ShakeScaleFeedback>();
        RegisterAsset<ShakePositionFeedback>();
        RegisterAsset<TweenFeedback>();
        // workers
        RegisterComponent<WorkerAssigner>();
        RegisterAsset<WorkerManager>();
        RegisterComponent<WorkerMover>();
        // The value carries no meaning; the static just needs something to be initialised with.
        // The cast to void after the lambda keeps compilers from warning about an unused variable.
        return true;
    }();
    (void)registered;
}

}  // namespace qv
