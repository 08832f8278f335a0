#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

// Marks the root of a group template: a prepared cluster of props (sources to gather, obstacles) that a
// generated level places on one of its tiles.
class Group : public Component {
  public:
    const char* TypeName() const override { return "Group"; }

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<Group>& b);
};

}  // namespace qv
