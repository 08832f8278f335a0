/*
 * Connects the battle's GameManager to the labels, the health bar and the two panels, and passes
 * the defeat menu's choices back to it. OnCreate sets the panels to their opening state and wires
 * the menu's buttons; OnStart subscribes to the manager's events, and from then on each event
 * drives one setter. The global time scale is the state shared with the rest of the game:
 * ShowDeadMenu stops it, and both click handlers and OnDestroy start it again.
 */
#include "battle/screens/GameStatusUI.h"

#include <charconv>
#include <string>

#include "battle/screens/BattleTexts.h"
#include "battle/waves/GameManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"

namespace qv {

Ref<GameStatusUI> GameStatusUI::instance;

namespace {
// The shortest text that reads back as the same float, sign included; nothing rounded away.
std::string_view Shortest(float value, char (&text)[32]) {
    // Without a precision argument to_chars writes the shortest form that round-trips, so 59.5
    // gives "59.5". 32 characters hold any float in that form, so the result code is not read. No
    // terminating null is written: the length comes from result.ptr, and the view is valid only
    // while the caller's buffer lives.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string_view(text, static_cast<size_t>(result.ptr - text));
}
}  // namespace

void GameStatusUI::Reflect(TypeBuilder<GameStatusUI>& b) {
    b.Field("healthy", &GameStatusUI::healthy);
    b.Field("time", &GameStatusUI::time);
    b.Field("survival", &GameStatusUI::survival);
    b.Field("dead_menu", &GameStatusUI::dead_menu);
    b.Field("tutrial_menu", &GameStatusUI::tutrial_menu);
    b.Field("gold", &GameStatusUI::gold);
    b.Field("army", &GameStatusUI::army);
    b.Field("danger_sound", &GameStatusUI::danger_sound);
    b.Field("danger_color", &GameStatusUI::danger_color);
    b.Method<&GameStatusUI::SetHealthy>("SetHealthy");
    b.Method<&GameStatusUI::SetTime>("SetTime");
    b.Method<&GameStatusUI::SetSurvival>("SetSurvival");
    b.Method<&GameStatusUI::ShowDeadMenu>("ShowDeadMenu");
    b.Method<&GameStatusUI::OnClickRestart>("OnClickRestart");
    b.Method<&GameStatusUI::OnClickContinue>("OnClickContinue");
}

void GameStatusUI::OnCreate() {
    // The newest screen takes the slot, which OnDestroy relies on to tell whether it is still the
    // current one.
    instance.Reset(this);
    if (GameObject* menu = dead_menu.get()) {
        menu->SetActive(false);
    } else {
        Log::Error("GameStatusUI has no dead_menu", this);
    }
    // Showing the panel is also what holds the battle at its start, through the TutrialUI on it.
    if (GameObject* tutorial = tutrial_menu.get()) {
        tutorial->SetActive(true);
    } else {
        Log::Error("GameStatusUI has no tutrial_menu", this);
    }
    // Listen dereferences dead_menu without a check, so it must not be reached when there is none.
    if (!dead_menu) return;
    Listen("Restart", &GameStatusUI::OnClickRestart);
    Listen("Continue", &GameStatusUI::OnClickContinue);
}

// Needs dead_menu to be set. A missing child or a child without a UIButton is logged and leaves
// that choice unconnected, while the other one still works.
void GameStatusUI::Listen(const char* child, void (GameStatusUI::*handler)()) {
    Transform* found = dead_menu->transform()->Find(child);
    UIButton* button = found ? found->gameObject()->GetComponent<UIButton>() : nullptr;
    if (!button) {
        Log::Error(std::string("GameStatusUI's dead_menu has no button child '") + child + "'", this);
        return;
    }
    // The handler holds a Ref instead of a bare this, so a click that comes after the screen is
    // gone finds null and does nothing.
    Ref<GameStatusUI> self(this);
    button->OnClick.Subscribe([self, handler] {
        if (GameStatusUI* screen = self.get()) (screen->*handler)();
    });
}

void GameStatusUI::OnStart() {
    GameManager* manager = GameManager::Get();
    if (!manager) {
        Log::Error("GameStatusUI finds no GameManager: the screen shows nothing of the battle", this);
        return;
    }
    manager->CountDownChanged.Subscribe<&GameStatusUI::SetTime>(this);
    manager->SurvivalChanged.Subscribe<&GameStatusUI::SetSurvival>(this);
    manager->HouseHealthChanged.Subscribe<&GameStatusUI::SetHealthy>(this);
    manager->Defeated.Subscribe<&GameStatusUI::ShowDeadMenu>(this);
    manager->GoldChanged.Subscribe<&GameStatusUI::SetGold>(this);
    manager->ArmyChanged.Subscribe<&GameStatusUI::SetArmy>(this);
    manager->HouseDanger.Subscribe<&GameStatusUI::ShowDanger>(this);
    // Taken before any danger can recolour the bar, because ShowDanger(false) paints this colour
    // back.
    if (const UISlider* slider = healthy.get()) _healthColor = slider->FillColor();
    // The events report changes, so the opening gold and army size are read directly.
    SetGold(manager->Gold());
    SetArmy(manager->ArmySize());
}

// Whatever paused the battle, the town or the next battle starts running.
void GameStatusUI::OnDestroy() {
    // A screen that has already been replaced in instance leaves the scale alone, or its late
    // destruction would undo a pause set for the new screen.
    if (instance.get() == this) Time::SetTimeScale(1.f);
}

void GameStatusUI::SetHealthy(float value) {
    if (UISlider* slider = healthy.get()) slider->SetValue(value);
}

std::string GameStatusUI::TimeText(float value) {
    char text[32];
    // Copied into a string because the view points into the local buffer.
    return std::string(Shortest(value, text));
}

void GameStatusUI::SetTime(float value) {
    char text[32];
    if (UIText* label = time.get()) label->SetText(Shortest(value, text));
}

void GameStatusUI::SetSurvival(int value) {
    if (UIText* label = survival.get()) label->SetText(std::to_string(value));
}

void GameStatusUI::SetGold(int32_t value) {
    if (UIText* label = gold.get()) label->SetTextFormat(battle_texts::kGold, {battle_texts::Number(value)});
}

void GameStatusUI::SetArmy(int32_t count) {
    UIText* label = army.get();
    const GameManager* manager = GameManager::Get();
    if (!label || !manager) return;
    const std::string n = battle_texts::Number(count);
    // A cap of zero or less means no limit: 12 soldiers with a cap of 20 show both numbers, with a
    // cap of 0 just the 12.
    if (manager->unit_cap > 0) {
        label->SetTextFormat(battle_texts::kArmy, {n, battle_texts::Number(manager->unit_cap)});
    } else {
        label->SetTextFormat(battle_texts::kArmyUncapped, {n});
    }
}

void GameStatusUI::ShowDanger(bool danger) {
    if (danger) Audio::PlayEffect(danger_sound);
    if (UISlider* slider = healthy.get()) slider->SetFillColor(danger ? danger_color : _healthColor);
}

void GameStatusUI::ShowDeadMenu() {
    if (GameObject* menu = dead_menu.get()) menu->SetActive(true);
    Time::SetTimeScale(0.f);
}

void GameStatusUI::OnClickRestart() {
    // Set before the manager is asked for, so time runs again even when there is none.
    Time::SetTimeScale(1.f);
    if (GameManager* manager = GameManager::Get()) manager->Restart();
}

void GameStatusUI::OnClickContinue() {
    Time::SetTimeScale(1.f);
    // Hidden, not destroyed, so a later defeat can show the same menu again.
    if (GameObject* menu = dead_menu.get()) menu->SetActive(false);
    if (GameManager* manager = GameManager::Get()) manager->Continue();
}

}  // namespace qv
