/*
 * Adds the two buyer test components to the registry after the game's types.
 */
#include "tests/gameplay/economy/BuyerParts.h"

#include "gameplay/RegisterGameplayTypes.h"

namespace qv::test {

void RegisterBuyerParts() {
    RegisterGameplayTypes();
    RegisterComponent<StillSwitch>();
    RegisterComponent<UnlockCounter>();
}

}  // namespace qv::test
