#include "tests/gameplay/economy/BuyerParts.h"

#include "engine/core/Reflection.h"

QV_REGISTER_COMPONENT_AS(qv::test::StillSwitch, "StillSwitch")
QV_REGISTER_COMPONENT_AS(qv::test::UnlockCounter, "UnlockCounter")
QV_REGISTER_METHOD(qv::test::UnlockCounter, Count)
