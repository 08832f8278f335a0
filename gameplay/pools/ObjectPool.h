#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/DefinitionAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/pools/PoolInformer.h"
#include "gameplay/pools/RingQueue.h"

namespace qv {

// Recycles scene objects that carry a T: idle objects wait inactive and are handed out oldest first;
// a clone of the template is made only when none is waiting. The asset lives for the run, its objects
// live in the current scene: a sentinel object tells the pool when that scene goes, and the pool then
// forgets its idle objects (they are destroyed with the scene).
template <class T>
class ObjectPool : public DefinitionAsset {
  public:
    // An active object ready for use, where it was left when it came back (the caller places it).
    // Null only when the pool has no template.
    T* TakeFromPool();
    // Returns an object that is no longer used. While more than MaxSize objects are waiting it is
    // destroyed instead, so up to MaxSize + 1 objects wait.
    void PutBackToPool(T* t);
    // Handler of the sentinel's Destroyed event.
    void PoolInformerOnDestroyed();

    int32_t MaxSize() const { return _maxSize; }
    void SetMaxSize(int32_t maxSize) { _maxSize = maxSize; }
    const PrefabRef<T>& Behaviour() const { return _behaviour; }
    void SetBehaviour(PrefabRef<T> behaviour) { _behaviour = behaviour; }

    // Objects waiting in the queue.
    size_t IdleCount() const { return _pooledObjectQueue.Count(); }
    // The sentinel of the current scene; null while the pool is unbound.
    PoolInformer* Informer() const { return _poolInformer.get(); }

  protected:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<ObjectPool<T>>& b) {
        b.Field("MaxSize", &ObjectPool<T>::_maxSize);
        b.Field("Behaviour", &ObjectPool<T>::_behaviour);
    }

  private:
    void BindInformer();
    bool IsQueued(const T* t) const;

    int32_t _maxSize = 10;
    PrefabRef<T> _behaviour;
    RingQueue<Ref<T>> _pooledObjectQueue;
    Ref<PoolInformer> _poolInformer;
};

template <class T>
T* ObjectPool<T>::TakeFromPool() {
    if (!_poolInformer) BindInformer();
    while (!_pooledObjectQueue.Empty()) {
        // An idle object can still die without its scene (with a destroyed parent): skip it.
        T* t = _pooledObjectQueue.Pop().get();
        if (!t || t->gameObject()->DestroyPending()) continue;
        t->gameObject()->SetActive(true);
        return t;
    }
    if (!_behaviour) {
        Log::Error("Object pool has no Behaviour to clone.", this);
        return nullptr;
    }
    return _behaviour.Instantiate();
}

template <class T>
void ObjectPool<T>::PutBackToPool(T* t) {
    if (!t) {
        Log::Error("Object pool was given nothing to put back.", this);
        return;
    }
    if (IsQueued(t)) {
        Log::Error("Object returned to its pool twice: " + t->gameObject()->Name() + ".", this);
        return;
    }
    if (static_cast<int64_t>(_pooledObjectQueue.Count()) > _maxSize) {
        Object::Destroy(t->gameObject());
        return;
    }
    t->gameObject()->SetActive(false);
    _pooledObjectQueue.Push(Ref<T>(t));
}

template <class T>
void ObjectPool<T>::PoolInformerOnDestroyed() {
    if (PoolInformer* informer = _poolInformer.get())
        informer->Destroyed.template Unsubscribe<&ObjectPool<T>::PoolInformerOnDestroyed>(this);
    _poolInformer.Reset();
    _pooledObjectQueue.Clear();
}

template <class T>
void ObjectPool<T>::BindInformer() {
    GameObject* go = GameObject::Create("PoolInformer " + Name());
    PoolInformer* informer = go->AddComponent<PoolInformer>();
    informer->Destroyed.template Subscribe<&ObjectPool<T>::PoolInformerOnDestroyed>(this);
    _poolInformer.Reset(informer);
}

template <class T>
bool ObjectPool<T>::IsQueued(const T* t) const {
    // Waiting objects are inactive, so the usual return of an object in use needs no scan.
    if (t->gameObject()->ActiveSelf()) return false;
    const ObjectId id = t->Id();
    for (size_t i = 0; i < _pooledObjectQueue.Count(); ++i)
        if (_pooledObjectQueue.At(i).Id() == id) return true;
    return false;
}

}  // namespace qv
