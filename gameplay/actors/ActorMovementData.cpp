/*
 * Passes ActorMovementData to the asset registration macro; the class is defined in its header.
 */
#include "gameplay/actors/ActorMovementData.h"

namespace qv {

QV_REGISTER_ASSET(ActorMovementData)

}  // namespace qv
