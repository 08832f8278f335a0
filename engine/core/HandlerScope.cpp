#include "engine/core/HandlerScope.h"

#include "engine/core/Engine.h"

namespace qv {

void HandlerScope::RunDeferred() {
    // The held-back work runs game code too: what that asks for joins this loop instead of nesting.
    HandlerScope scope;
    while (_deferred) {
        _deferred = false;
        if (Engine::HasInstance()) Engine::Instance().RunDeferred();
    }
}

}  // namespace qv
