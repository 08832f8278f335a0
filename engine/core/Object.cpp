/*
 * Maps ids to live objects through a vector of slots with a free list threaded through it.
 * Object's constructor and destructor register and unregister, and a slot's generation changes on
 * release, so a stale id does not reach the slot's next object.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace qv {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = UINT32_MAX;
};

struct Table {
    std::vector<Slot> slots;
    uint32_t freeHead = UINT32_MAX;
    size_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

ObjectId ObjectTable::Register(Object* object) {
    Table& t = table();
    uint32_t index;
    if (t.freeHead != UINT32_MAX) {
        index = t.freeHead;
        t.freeHead = t.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[index];
    s.object = object;
    ++t.live;
    return {index, s.generation};
}

void ObjectTable::Unregister(ObjectId id) {
    Table& t = table();
    if (id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    // A second release of the same id stops here; it would otherwise put the slot on the free list
    // twice.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // Releasing id {5, 1} leaves slot 5 at generation 2, so the old id no longer matches. On
    // wraparound 0 is skipped, as it marks a null id.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = t.freeHead;
    t.freeHead = id.index;
    --t.live;
}

Object* ObjectTable::Get(ObjectId id) {
    Table& t = table();
    if (id.generation == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t ObjectTable::LiveCount() {
    return table().live;
}

Object::Object() : _id(ObjectTable::Register(this)) {}

// The id still resolves while derived destructors run, since the base destructor comes last.
Object::~Object() {
    ObjectTable::Unregister(_id);
}

void Object::Destroy(Object* object) {
    if (object) object->MarkForDestroy();
}

void Object::DestroyImmediate(Object* object) {
    if (object) object->DestroyNow();
}

}  // namespace qv
