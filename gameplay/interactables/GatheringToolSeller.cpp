/*
 * Sells one tool for money and records it as owned by its database index. Buy works through its
 * checks first (references, ownership, a restored list, enough money) and changes nothing until
 * all have passed; then it plays the optional animation, takes the price, adds the index and fires
 * _buyCompleted. OnStart fires the same event for a tool already owned, so listeners must cope
 * with hearing it more than once.
 */
#include "gameplay/interactables/GatheringToolSeller.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/data/IntVariable.h"
#include "gameplay/data/UniqueIntListVariable.h"
#include "gameplay/economy/FloatingTextResourceAnimator.h"
#include "gameplay/gathering/GatheringToolDefinition.h"

namespace qv {

void GatheringToolSeller::Reflect(TypeBuilder<GatheringToolSeller>& b) {
    b.Field("_money", &GatheringToolSeller::_money);
    b.Field("_floatingTextResourceAnimator", &GatheringToolSeller::_floatingTextResourceAnimator);
    b.Field("_toolList", &GatheringToolSeller::_toolList);
    b.Field("_gatheringToolDefinition", &GatheringToolSeller::_gatheringToolDefinition);
    b.Field("_price", &GatheringToolSeller::_price);
    b.Field("_buyCompleted", &GatheringToolSeller::_buyCompleted);
    b.Method<&GatheringToolSeller::Buy>("Buy");
}

void GatheringToolSeller::Configure(IntVariable* money, FloatingTextResourceAnimator* animator,
                                    UniqueIntListVariable* toolList, GatheringToolDefinition* tool,
                                    int32_t price) {
    _money = money;
    _floatingTextResourceAnimator = animator;
    _toolList = toolList;
    _gatheringToolDefinition = tool;
    _price = price;
}

void GatheringToolSeller::OnCreate() {
    if (!_money || !_toolList || !_gatheringToolDefinition)
        Log::Error("GatheringToolSeller needs _money, _toolList and _gatheringToolDefinition.", this);
    if (_price < 0) {
        // Buy subtracts the price, so a negative one would add money to the player's.
        Log::Error("GatheringToolSeller _price is negative; using 0.", this);
        _price = 0;
    }
}

void GatheringToolSeller::OnStart() {
    if (IsOwned()) _buyCompleted.Invoke();
}

bool GatheringToolSeller::IsOwned() const {
    return _toolList && _gatheringToolDefinition &&
           _toolList->Contains(_gatheringToolDefinition->DatabaseIndex());
}

void GatheringToolSeller::Buy() {
    if (!_money || !_toolList || !_gatheringToolDefinition) return;  // logged when created
    if (IsOwned()) {
        _buyCompleted.Invoke();
        return;
    }
    // Until the list is restored it cannot tell whether the tool is already owned, so no money is
    // taken.
    if (!_toolList->RuntimeValue()) {
        Log::Error("GatheringToolSeller: the owned tools are not restored yet; nothing bought.", this);
        return;
    }
    // Exactly the price is enough: 50 in hand at a price of 50 leaves 0. With less, Buy ends
    // without a message or event.
    if (_money->RuntimeValue() < _price) return;
    if (_floatingTextResourceAnimator) {
        const Camera* camera = Camera::Main();
        _floatingTextResourceAnimator->Play(transform(), camera ? camera->transform() : nullptr, _price);
    }
    _money->SetRuntimeValue(_money->RuntimeValue() - _price);
    _toolList->AddElement(_gatheringToolDefinition->DatabaseIndex());
    // Fired last, so that listeners find the price paid and the tool in the list.
    _buyCompleted.Invoke();
}

}  // namespace qv
