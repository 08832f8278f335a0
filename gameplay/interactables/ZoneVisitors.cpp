/*
 * Keeps one entry per actor with a contact count, so that a zone starts a routine on the first
 * contact and stops it on the last.
 */
#include "gameplay/interactables/ZoneVisitors.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/inventory/InventoryManager.h"

namespace qv {

// The pointer is good only until _visitors grows or shrinks.
ZoneVisitors::Visitor* ZoneVisitors::Find(ObjectId actor) {
    for (Visitor& v : _visitors)
        if (v.actor == actor) return &v;
    return nullptr;
}

InventoryManager* ZoneVisitors::Enter(Collider& other) {
    GameObject* actor = other.gameObject();
    InventoryManager* inventory = actor->GetComponent<InventoryManager>();
    if (!inventory) return nullptr;
    if (Visitor* v = Find(actor->Id())) {
        ++v->contacts;
        return nullptr;
    }
    _visitors.push_back({actor->Id(), Ref<InventoryManager>(inventory), {}, 1});
    return inventory;
}

void ZoneVisitors::SetRoutine(const InventoryManager* inventory, RoutineHandle routine) {
    for (Visitor& v : _visitors)
        if (v.inventory.get() == inventory) v.routine = routine;
}

bool ZoneVisitors::Leave(Collider& other, RoutineHandle& routine) {
    Visitor* v = Find(other.gameObject()->Id());
    // The count drops only for a known actor. With two contacts the first exit leaves 1 and
    // returns false; the second reaches 0 and goes on.
    if (!v || --v->contacts > 0) return false;
    // Copied out first, because the erase below invalidates v.
    routine = v->routine;
    _visitors.erase(_visitors.begin() + (v - _visitors.data()));
    return true;
}

bool ZoneVisitors::Contains(const InventoryManager* inventory) const {
    for (const Visitor& v : _visitors)
        if (v.inventory.get() == inventory) return true;
    return false;
}

}  // namespace qv
