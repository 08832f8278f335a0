/*
 * Fills the start screen from the stored reward points and the reward track, then loads the battle
 * scene on a click. All the texts are set once in OnCreate, so points that change while the screen
 * is up are not shown until it is created again.
 */
#include "battle/screens/StartUI.h"

#include <string>

#include "battle/rewards/RewardMilestone.h"
#include "battle/rewards/RewardTrack.h"
#include "battle/screens/BattleTexts.h"
#include "battle/waves/EnemyWave.h"
#include "battle/waves/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"

namespace qv {

void StartUI::Reflect(TypeBuilder<StartUI>& b) {
    b.Field("reward_point", &StartUI::reward_point);
    b.Field("rewards", &StartUI::rewards);
    b.Field("next_milestone", &StartUI::next_milestone);
    b.Field("unlocked", &StartUI::unlocked);
    b.Method<&StartUI::OnClickStart>("OnClickStart");
}

void StartUI::OnCreate() {
    const Transform* found = transform()->Find(kStartButton);
    // A wrong path and an object without a UIButton both end as null and are logged below; the
    // rest of the screen is still filled in.
    start_btn.Reset(found ? found->gameObject()->GetComponent<UIButton>() : nullptr);
    if (UIButton* button = start_btn.get()) {
        button->OnClick.Subscribe<&StartUI::OnClickStart>(this);
    } else {
        Log::Error(std::string("StartUI has no button at '") + kStartButton + "'", this);
    }
    if (Preferences::HasKey(EnemyWave::kRewardPointsKey)) {
        if (UIText* label = reward_point.get())
            label->SetText(std::to_string(Preferences::GetInt(EnemyWave::kRewardPointsKey, 0)));
    } else {
        // On a first run the key is created with 0, and the label keeps the text it already has.
        Preferences::SetInt(EnemyWave::kRewardPointsKey, 0);
    }
    ShowMilestones();
}

void StartUI::ShowMilestones() {
    // Without a track both milestone labels keep their own text.
    if (!rewards) return;
    const int32_t points = RewardTrack::Points();
    if (UIText* label = next_milestone.get()) {
        const RewardMilestone* next = rewards->Next(points);
        // No next milestone means the points have reached them all.
        if (next) {
            label->SetTextFormat(battle_texts::kNextMilestone,
                                 {battle_texts::Number(next->points), next->title});
        } else {
            label->SetText(battle_texts::kAllMilestones);
        }
    }
    UIText* label = unlocked.get();
    if (!label) return;
    std::string won;
    for (const RewardMilestone* m : rewards->milestones) {
        if (!m || !m->ReachedWith(points)) continue;
        // The separator goes before each title but the first, so two titles read "A, B".
        if (!won.empty()) won += ", ";
        // Translated one by one, since the joined list would not be a single table entry.
        won += StringTable::Translate(m->title);
    }
    if (won.empty()) {
        label->SetText("");
    } else {
        label->SetTextFormat(battle_texts::kUnlocked, {won});
    }
}

void StartUI::OnClickStart() {
    Engine::Instance().Scenes().LoadScene(GameManager::kBattleScene);
}

}  // namespace qv
