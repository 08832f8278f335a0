#pragma once
#include <cstdint>

#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"

namespace qv {

class FloatingTextResourceAnimator;
class GatheringToolDefinition;
class IntVariable;
class UniqueIntListVariable;
template <class T>
class TypeBuilder;

// A tool stand: Buy, bound to the stand's button, pays the price out of the player's money and adds the
// tool's database index to the saved list of owned tools. _buyCompleted fires when the tool is owned,
// also on the stand's first frame for a tool bought in an earlier run. A tool already owned is never
// paid for twice: Buy then only fires _buyCompleted again.
class GatheringToolSeller : public Component {
  public:
    const char* TypeName() const override { return "GatheringToolSeller"; }

    void Buy();
    bool IsOwned() const;

    int32_t Price() const { return _price; }
    GatheringToolDefinition* Tool() const { return _gatheringToolDefinition; }
    BoundEvent& BuyCompleted() { return _buyCompleted; }
    void Configure(IntVariable* money, FloatingTextResourceAnimator* animator,
                   UniqueIntListVariable* toolList, GatheringToolDefinition* tool, int32_t price);

    void OnCreate() override;
    void OnStart() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<GatheringToolSeller>& b);

    IntVariable* _money = nullptr;
    FloatingTextResourceAnimator* _floatingTextResourceAnimator = nullptr;
    UniqueIntListVariable* _toolList = nullptr;
    GatheringToolDefinition* _gatheringToolDefinition = nullptr;
    int32_t _price = 0;
    BoundEvent _buyCompleted;
};

}  // namespace qv
