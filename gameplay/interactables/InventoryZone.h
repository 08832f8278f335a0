#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "gameplay/interactables/ZoneVisitors.h"

namespace qv {

class InventoryManager;

// What the two trading zones share: every actor with an inventory inside the trigger volume gets a
// routine that serves it once a frame until it leaves, and one timer paces the whole zone. Nobody is
// served while the zone has no building side to trade for.
class InventoryZone : public Component {
  public:
    int InsideCount() const { return _routineDictionary.Count(); }
    bool IsInside(const InventoryManager* inventory) const { return _routineDictionary.Contains(inventory); }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  protected:
    // The building's side was found when the zone was created (and has not gone since).
    virtual bool HasBuilding() const = 0;
    // One frame of an actor's visit.
    virtual void Serve(InventoryManager& inventory) = 0;
    // After an actor's routine has stopped.
    virtual void OnLeft() {}

    // Adds the frame's time while the timer is below the interval; true (and nothing added) once it has
    // reached it. The caller resets it to 0 after a hand-over.
    bool TimerReached() {
        if (_timer >= _intervalInSeconds) return true;
        _timer += Time::DeltaTime();
        return false;
    }

    float _timer = 0.f;
    float _intervalInSeconds = 0.f;

  private:
    Routine VisitRoutine(Ref<InventoryManager> inventory);

    ZoneVisitors _routineDictionary;
};

}  // namespace qv
