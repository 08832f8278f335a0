#pragma once
#include <type_traits>

#include "engine/core/Object.h"

namespace qv {

// A reference that may outlive its object: reads as none once the object is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }

    void Reset(T* object = nullptr) {
        if (!object) {
            _id = {};
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            _id = object->Id();
        } else {
            const Object* o = dynamic_cast<const Object*>(object);
            _id = o ? o->Id() : ObjectId{};  // only engine objects can be referenced across frames
        }
    }

    T* get() const {
        Object* o = ObjectTable::Get(_id);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId Id() const { return _id; }

    friend bool operator==(const Ref& a, const Ref& b) { return a._id == b._id; }

  private:
    ObjectId _id;
};

}  // namespace qv
