/*
 * Ties an object's id to its lifetime: the constructor takes a slot and the destructor frees it.
 */
#include "engine/core/Object.h"

namespace qv {
namespace {

// Built on first use, so objects created during static initialization can already register.
IdPool<ObjectId, Object*>& table() {
    static IdPool<ObjectId, Object*> t;
    return t;
}

}  // namespace

ObjectId ObjectTable::Register(Object* object) {
    return table().Allocate(object);
}

void ObjectTable::Unregister(ObjectId id) {
    table().Free(id);
}

Object* ObjectTable::Get(ObjectId id) {
    return table().Get(id, nullptr);
}

size_t ObjectTable::LiveCount() {
    return table().LiveCount();
}

Object::Object() : _id(ObjectTable::Register(this)) {}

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
