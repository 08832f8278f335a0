#include "gameplay/processors/transformers/PickablePile.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "gameplay/pickables/Pickable.h"

namespace qv {

bool PickablePile::Holds(const Entry& entry) {
    const Pickable* p = entry.item.get();
    if (!p) return false;
    const GameObject* go = p->gameObject();
    // An idle item is inactive in its pool; one taken from it again has been activated once more.
    return go->ActiveSelf() && !go->DestroyPending() && p->Activations() == entry.activation;
}

void PickablePile::ForgetGone() const {
    std::erase_if(_items, [](const Entry& e) { return !Holds(e); });
}

void PickablePile::Push(Pickable* pickable) {
    if (pickable) _items.push_back({Ref<Pickable>(pickable), pickable->Activations()});
}

Pickable* PickablePile::Pop() {
    ForgetGone();
    if (_items.empty()) return nullptr;
    Pickable* top = _items.back().item.get();
    _items.pop_back();
    return top;
}

int PickablePile::Count() const {
    ForgetGone();
    return static_cast<int>(_items.size());
}

Pickable* PickablePile::At(int index) const {
    ForgetGone();
    if (index < 0 || index >= static_cast<int>(_items.size())) return nullptr;
    return _items[static_cast<size_t>(index)].item.get();
}

void PickablePile::ReleaseAll() {
    ForgetGone();
    // Taken out of the list first: returning an item may run code that looks at the pile.
    std::vector<Entry> items;
    items.swap(_items);
    for (const Entry& e : items)
        if (Pickable* p = e.item.get()) p->ReleaseToPool();
    items.clear();
    _items.swap(items);
}

}  // namespace qv
