#pragma once
// Internal to the content loader.
#include <memory>

namespace qv {

template <class Item>
struct ComponentMatch {
    Item item = nullptr;
    bool found = false;
};

// The component that a reference lands on: the one its id was given to (own), when the test passes it;
// else the first candidate of the object that passes. The same walk serves the declared component types
// (checks before building) and the components of an instance (each build). Not found with own set: own
// is not of the wanted kind; without: the object has none.
template <class Item, class Candidates, class Test>
ComponentMatch<Item> FindComponent(Item own, const Candidates& candidates, Test passes) {
    if (own) return {own, passes(own)};
    for (const auto& candidate : candidates) {
        Item item = std::to_address(candidate);
        if (passes(item)) return {item, true};
    }
    return {};
}

}  // namespace qv
