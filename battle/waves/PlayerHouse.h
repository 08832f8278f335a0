#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class CharacterModel;
template <class T>
class TypeBuilder;

// The defended building. Its CharacterModel (on the same object) holds its health, which it reports to the
// GameManager every frame (the manager declares the defeat while it is 0 or less).
class PlayerHouse : public Component {
  public:
    const char* TypeName() const override { return "PlayerHouse"; }
    static void Reflect(TypeBuilder<PlayerHouse>& b);

    Ref<CharacterModel> model;

    // The house of the running scene, or null.
    static PlayerHouse* Get() { return instance.get(); }
    bool IsFail() const;
    // Adds health, capped at the maximum.
    void RecoverHealthy(float health);
    // Back to full health.
    void RecoverHealthy();
    // A stronger house for this battle: the maximum and the current health grow by extra.
    void RaiseMaxHealth(float extra);
    // The model's health plus what this battle added.
    float MaxHealth() const;

    void OnCreate() override;
    void OnUpdate() override;

  private:
    // Null without a model or model data (logged when the house is created).
    CharacterModel* Usable() const;

    static Ref<PlayerHouse> instance;
    float _extraHealth = 0.f;
};

}  // namespace qv
