#pragma once
#include <type_traits>

#include "engine/core/FieldType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace qv {

namespace detail {
void LogMissingPrefabComponent(const Prefab& prefab, const std::type_info& type);
}

// A field that names a prefab, optionally "a component on a template object": with T a component type,
// Instantiate returns the T on the new tree's root. Content checks at load that the root has a T when T
// is a registered type.
template <class T = GameObject>
class PrefabRef {
  public:
    PrefabRef() = default;
    explicit PrefabRef(Prefab* prefab) : _prefab(prefab) {}

    Prefab* Get() const { return _prefab; }
    explicit operator bool() const { return _prefab != nullptr; }
    friend bool operator==(const PrefabRef& a, const PrefabRef& b) { return a._prefab == b._prefab; }

    T* Instantiate(Transform* parent = nullptr) const {
        return _prefab ? Pick(_prefab->Instantiate(parent)) : nullptr;
    }
    T* Instantiate(const Vec3& position, const Quat& rotation, Transform* parent = nullptr) const {
        return _prefab ? Pick(_prefab->Instantiate(position, rotation, parent)) : nullptr;
    }

  private:
    T* Pick(GameObject* root) const {
        if constexpr (std::is_same_v<T, GameObject>) {
            return root;
        } else {
            if (!root) return nullptr;
            T* t = root->GetComponent<T>();
            if (!t) detail::LogMissingPrefabComponent(*_prefab, typeid(T));
            return t;
        }
    }

    Prefab* _prefab = nullptr;
};

template <class T>
struct FieldTraits<PrefabRef<T>> {
    static FieldType Make() {
        FieldType t = detail::Plain<PrefabRef<T>>(FieldKind::Prefab);
        t.targetType = &typeid(T);
        t.setPrefab = [](void* f, Prefab* p) { *static_cast<PrefabRef<T>*>(f) = PrefabRef<T>(p); };
        t.getPrefab = [](const void* f) { return static_cast<const PrefabRef<T>*>(f)->Get(); };
        return t;
    }
};

}  // namespace qv
