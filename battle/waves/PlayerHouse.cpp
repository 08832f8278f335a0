/*
 * Keeps the two halves of the house's health together: the current value lives in the
 * CharacterModel, the maximum is that model's data plus _extraHealth, and each update reports both
 * to the GameManager. Usable guards the methods that need the maximum, so a house without model
 * data reports nothing and cannot be healed.
 */
#include "battle/waves/PlayerHouse.h"

#include "battle/units/CharacterModel.h"
#include "battle/units/SoliderData.h"
#include "battle/waves/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace qv {

// Designers bind the full recovery; the amount form is for code.
void PlayerHouse::Reflect(TypeBuilder<PlayerHouse>& b) {
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    b.Method<static_cast<void (PlayerHouse::*)()>(&PlayerHouse::RecoverHealthy)>("RecoverHealthy");
}

Ref<PlayerHouse> PlayerHouse::instance;

void PlayerHouse::OnCreate() {
    instance.Reset(this);
    model.Reset(GetComponent<CharacterModel>());
    if (!model) {
        Log::Error("PlayerHouse has no CharacterModel on its object: it cannot be hit or fall", this);
    } else if (!model->model) {
        Log::Error("PlayerHouse's CharacterModel has no SoliderData: the house has no maximum health", this);
    }
}

CharacterModel* PlayerHouse::Usable() const {
    CharacterModel* m = model.get();
    return m && m->model ? m : nullptr;
}

float PlayerHouse::MaxHealth() const {
    const CharacterModel* m = Usable();
    // The bonus is added on reading, which leaves the figure in the data asset untouched.
    return m ? m->model->healthy + _extraHealth : 0.f;
}

void PlayerHouse::OnUpdate() {
    const CharacterModel* m = Usable();
    if (!m) return;
    if (GameManager* manager = GameManager::Get()) manager->ReportHouse(m->healthy, MaxHealth());
}

bool PlayerHouse::IsFail() const {
    const CharacterModel* m = model.get();
    // Needs only the model, not its data; a house without a model does not count as fallen.
    return m && m->healthy <= 0.f;
}

void PlayerHouse::RecoverHealthy(float health) {
    CharacterModel* m = Usable();
    if (!m) return;
    m->healthy += health;
    // At 140 of 150, adding 30 ends at 150.
    if (m->healthy >= MaxHealth()) m->healthy = MaxHealth();
}

void PlayerHouse::RaiseMaxHealth(float extra) {
    CharacterModel* m = Usable();
    if (!m || extra == 0.f) return;
    // Both values grow alike, so damage already taken stays: 80 of 100 raised by 50 becomes 130 of
    // 150. Repeated calls add up.
    _extraHealth += extra;
    m->healthy += extra;
}

void PlayerHouse::RecoverHealthy() {
    if (CharacterModel* m = Usable()) m->healthy = MaxHealth();
}

}  // namespace qv
