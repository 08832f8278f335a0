#pragma once
#include <cstdint>
#include <string>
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

// Leads the player through the town, one goal at a time, until everything is bought and visited: a
// marker bobs over the next thing to do, a pointer at the player's feet turns towards it while it is
// far, an arrow at the screen's edge points to it while it is off screen, and the goal line says what
// to do (and what it costs, for a purchase). Steps end by what the player does (picking up, selling,
// paying) or by the state of the town (a purchase counted, a place reached); after the last nothing is
// shown. How far the player got is a saved value (`_progress`: the index of the step to show), so a
// goal once reached stays reached. Steps whose target is gone are passed over; a purchase whose price
// tag is not out yet waits for it.
class Guidance : public Component {
  public:
    const char* TypeName() const override { return "Guidance"; }

    // The index of the step shown, or the number of steps when there is none left.
    int32_t CurrentStep() const;
    bool Done() const;
    const std::vector<GuidanceStep>& Steps() const { return _steps; }
    // Where the marker points now (the current step's target plus its offset).
    Vec3 TargetPosition() const;
    // Whether the edge arrow shows (the goal is off screen).
    bool EdgeArrowShown() const;
    // The price still to pay for the current step's purchase; -1 for a step that buys nothing.
    int32_t CurrentPrice() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    // Configuration, for tests.
    void Configure(IntVariable* progress, InventoryManager* inventory, IntVariable* money,
                   std::vector<GuidanceStep> steps, Transform* marker, Transform* pointer, UIText* hint);
    void SetEdgeArrow(Transform* arrow) { _edgeArrow = arrow; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<Guidance>& b);
    void OnPickedUp(PickableDefinition* kind);
    void OnMoney(int32_t value);
    void OnProgress(int32_t step);
    void Did(GuidanceTrigger trigger);
    void SkipMissingTargets();
    bool Reached(const GuidanceStep& step) const;
    bool Waiting(const GuidanceStep& step) const;
    void Show();
    void ShowGoalLine();
    void PlaceEdgeArrow(const Vec3& target);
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
    // Lies on the ground just inside the screen's edge, pointing at a goal that is off screen.
    Transform* _edgeArrow = nullptr;
    // The goal line of a purchase (a text of the string table): {0} is the hint, {1} what is still to pay.
    std::string _priceFormat = "{0}: {1}";
    float _markerHeight = 3.f;
    float _bobHeight = 0.3f;
    // The pointer shows while the target is further than this from the player.
    float _pointerDistance = 5.f;
    float _pointerRadius = 1.3f;
    // How far inside the screen's edges the edge arrow lies, as shares of the screen's height (the top
    // one keeps it below the top bar).
    float _edgeInset = 0.09f;
    float _edgeInsetTop = 0.2f;

    int32_t _lastMoney = 0;
    bool _listening = false;
    // The goal shown last is a purchase whose tag is not out yet.
    bool _waiting = false;
    int32_t _shownStep = -1;
    int32_t _shownPrice = -2;
    uint32_t _shownLanguage = 0;
};

}  // namespace qv
