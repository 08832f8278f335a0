/*
 * Keeps a send button in step with what the battle can pay for. OnCreate binds the button and
 * image and writes the label once; OnStart subscribes Refresh to gold and army changes, and
 * Refresh asks the GameManager whether a unit at the spawner's price can be sent and gives the
 * answer to Show.
 */
#include "battle/screens/SendButton.h"

#include "battle/rewards/RewardMilestone.h"
#include "battle/rewards/RewardTrack.h"
#include "battle/screens/BattleTexts.h"
#include "battle/waves/GameManager.h"
#include "battle/waves/SoliderSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace qv {

void SendButton::Reflect(TypeBuilder<SendButton>& b) {
    b.Field("spawner", &SendButton::spawner).Required();
    b.Field("label", &SendButton::label);
    b.Field("unit", &SendButton::unit);
    b.Field("locked_by", &SendButton::locked_by);
}

void SendButton::OnCreate() {
    // Below the milestone the object is switched off before anything is bound, so _button and
    // _image stay empty.
    if (locked_by && !locked_by->ReachedWith(RewardTrack::Points())) {
        gameObject()->SetActive(false);
        return;
    }
    _button.Reset(GetComponent<UIButton>());
    _image.Reset(GetComponent<UIImage>());
    // Remembered before the first greying, so that Show can restore it.
    if (const UIImage* image = _image.get()) _color = image->Color();
    if (!_button) Log::Error("SendButton has no UIButton on its object", this);
    if (!spawner) Log::Error("SendButton has no spawner", this);
    const SoliderSpawner* from = spawner.get();
    if (UIText* text = label.get(); text && from)
        text->SetTextFormat(battle_texts::kSendButton, {unit, battle_texts::Number(from->price)});
}

void SendButton::OnStart() {
    GameManager* manager = GameManager::Get();
    if (!manager) return;
    manager->GoldChanged.Subscribe<&SendButton::Refresh>(this);
    manager->ArmyChanged.Subscribe<&SendButton::Refresh>(this);
    // The argument is ignored; it is there to fit both events. This call sets the state before the
    // first change.
    Refresh(0);
}

void SendButton::Refresh(int32_t) {
    const GameManager* manager = GameManager::Get();
    const SoliderSpawner* from = spawner.get();
    if (manager && from) Show(manager->CanSend(from->price));
}

void SendButton::Show(bool affordable) {
    _affordable = affordable;
    if (UIButton* button = _button.get()) button->SetInteractable(affordable);
    if (UIImage* image = _image.get())
        image->SetColor(affordable ? _color : Vec4(kGrey, kGrey, kGrey + 0.02f, _color.a));
}

}  // namespace qv
