#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "gameplay/guidance/GuidanceStep.h"

namespace qv {

class GameObject;
class InventoryManager;
class IntVariable;
class PickableDefinition;
class Transform;
class UIText;
template <class T>
class TypeBuilder;

// Guidance for a new player: on a fresh save a marker bobs over the next thing to do (the field, the
// market, the first price tag), a pointer at the player's feet turns towards it while it is far, and a
// hint says what to do; each step ends the first time the player does it, and after the last nothing
// is shown. How far the player got is a saved value (`_progress`: the index of the step to show), so
// guidance once done stays done. Steps whose target is gone or hidden are passed over.
class Guidance : public Component {
  public:
    const char* TypeName() const override { return "Guidance"; }

    // The index of the step shown, or the number of steps when there is none left.
    int32_t CurrentStep() const;
    bool Done() const;
    const std::vector<GuidanceStep>& Steps() const { return _steps; }
    // Where the marker points now (the current step's target plus its offset).
    Vec3 TargetPosition() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    // Configuration, for tests.
    void Configure(IntVariable* progress, InventoryManager* inventory, IntVariable* money,
                   std::vector<GuidanceStep> steps, Transform* marker, Transform* pointer, UIText* hint);

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<Guidance>& b);
    void OnPickedUp(PickableDefinition* kind);
    void OnMoney(int32_t value);
    void OnProgress(int32_t step);
    void Did(GuidanceTrigger trigger);
    void SkipMissingTargets();
    void Show();
    void Listen(bool on);

    IntVariable* _progress = nullptr;
    InventoryManager* _inventory = nullptr;
    IntVariable* _money = nullptr;
    std::vector<GuidanceStep> _steps;
    Transform* _marker = nullptr;
    Transform* _pointer = nullptr;
    UIText* _hint = nullptr;
    // Shown and hidden with the hint (its backing); left out, the hint's own object is.
    GameObject* _hintPanel = nullptr;
    float _markerHeight = 3.f;
    float _bobHeight = 0.3f;
    // The pointer shows while the target is further than this from the player.
    float _pointerDistance = 5.f;
    float _pointerRadius = 1.3f;

    int32_t _lastMoney = 0;
    bool _listening = false;
};

}  // namespace qv
