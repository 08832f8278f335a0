#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qv {

class Collider;
class InventoryManager;

// The inventories inside a zone's volume, each with the routine that serves it. An actor counts as
// inside while any collider of its object is, so a second collider of an actor already inside (or a
// second trigger of the zone) only adds to its contact count: the actor keeps one routine, which stops
// when its last contact ends. Exits without a matching enter are ignored. Keyed by the actor's scene
// object, which an exit still names while the object is being destroyed.
class ZoneVisitors {
  public:
    ZoneVisitors() { _visitors.reserve(4); }

    // The inventory of an actor whose first contact this is, or null (not an actor, or already inside).
    InventoryManager* Enter(Collider& other);
    void SetRoutine(const InventoryManager* inventory, RoutineHandle routine);
    // True when the actor's last contact ended; its routine is handed back for stopping.
    bool Leave(Collider& other, RoutineHandle& routine);

    int Count() const { return static_cast<int>(_visitors.size()); }
    bool Contains(const InventoryManager* inventory) const;

  private:
    struct Visitor {
        ObjectId actor;
        Ref<InventoryManager> inventory;
        RoutineHandle routine;
        int contacts = 0;
    };
    Visitor* Find(ObjectId actor);

    std::vector<Visitor> _visitors;
};

}  // namespace qv
