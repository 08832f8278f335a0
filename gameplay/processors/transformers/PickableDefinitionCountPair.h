#pragma once
#include <cstdint>

namespace qv {

class PickableDefinition;
template <class T>
class TypeBuilder;

// A kind of item and how many of it.
struct PickableDefinitionCountPair {
    qv::PickableDefinition* PickableDefinition = nullptr;
    int32_t Count = 1;

    static void Reflect(TypeBuilder<PickableDefinitionCountPair>& b);
};

}  // namespace qv
