#include "gameplay/actors/InputChannel.h"

namespace qv {

QV_REGISTER_ASSET(InputChannel)

}  // namespace qv
