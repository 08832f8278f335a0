/*
 * Makes the battle's components and assets known to the engine's type registration in one call.
 * The gameplay types are registered first, then the battle's own, grouped by the folder they live
 * in. A new type belongs in the group of its folder, with the call that fits its base class.
 */
#include "battle/RegisterBattleTypes.h"

#include "battle/ad/AdCustomCastle.h"
#include "battle/flow/ArrivalPoint.h"
#include "battle/flow/CastleGate.h"
#include "battle/flow/SceneLink.h"
#include "battle/rewards/RewardMilestone.h"
#include "battle/rewards/RewardTrack.h"
#include "battle/screens/ClosePanelButton.h"
#include "battle/screens/GameStatusUI.h"
#include "battle/screens/SendButton.h"
#include "battle/screens/StartUI.h"
#include "battle/screens/TutorialPages.h"
#include "battle/screens/TutrialUI.h"
#include "battle/units/CharacterAI.h"
#include "battle/units/CharacterModel.h"
#include "battle/units/SoliderData.h"
#include "battle/view/FrontCamera.h"
#include "battle/view/HealthBar.h"
#include "battle/view/HitFlash.h"
#include "battle/waves/EnemyWave.h"
#include "battle/waves/GameManager.h"
#include "battle/waves/HorseAnimation.h"
#include "battle/waves/PlayerHouse.h"
#include "battle/waves/SoliderSpawner.h"
#include "engine/core/Reflection.h"
#include "gameplay/RegisterGameplayTypes.h"

namespace qv {

void RegisterBattleTypes() {
    // The lambda runs while this static is initialised, so once per process, even if threads call
    // at the same time. If a registration throws, the static stays uninitialised and the next call
    // starts again from the top. Nothing called from here may call RegisterBattleTypes, since
    // re-entering the initialisation is undefined.
    static const bool registered = [] {
        RegisterGameplayTypes();
        // ad
        RegisterComponent<AdCustomCastle>();
        // flow
        RegisterComponent<ArrivalPoint>();
        RegisterComponent<CastleGate>();
        RegisterComponent<SceneLink>();
        // rewards
        RegisterAsset<RewardMilestone>();
        // Milestones and tracks derive from DefinitionAsset and not from Component, hence the
        // other call.
        RegisterAsset<RewardTrack>();
        // screens
        RegisterComponent<ClosePanelButton>();
        RegisterComponent<GameStatusUI>();
        RegisterComponent<SendButton>();
        RegisterComponent<StartUI>();
        RegisterComponent<TutorialPages>();
        RegisterComponent<TutrialUI>();
        // units
        RegisterComponent<CharacterAI>();
        RegisterComponent<CharacterModel>();
        RegisterAsset<SoliderData>();
        // view
        RegisterComponent<FrontCamera>();
        RegisterComponent<HealthBar>();
        RegisterComponent<HitFlash>();
        // waves
        RegisterComponent<EnemyWave>();
        RegisterComponent<GameManager>();
        RegisterComponent<HorseAnimation>();
        RegisterComponent<PlayerHouse>();
        RegisterComponent<SoliderSpawner>();
        return true;
    }();
    (void)registered;
}

}  // namespace qv
