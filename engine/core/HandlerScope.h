#pragma once
#include <exception>

namespace qv {

// Marks engine code that runs game code: event raises, hooks, routine starts, tween callbacks, clicks.
// Outside a frame, a destruction or a synchronous scene load asked for under such a scope waits until
// the outermost one ends, so that no caller still at work (a raise walking its handlers, a button on
// its second list, an object between two hooks) loses its objects under it; inside a frame both wait
// for the frame's end anyway. Main thread only, like the rest of the engine.
class HandlerScope {
  public:
    HandlerScope() noexcept { ++_depth; }
    // May throw what the held-back work throws, as the call itself would have. While an exception
    // unwinds, the work stays queued for the next outermost scope or the frame's end.
    ~HandlerScope() noexcept(false) {
        if (--_depth == 0 && _deferred && std::uncaught_exceptions() == 0) RunDeferred();
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

    static bool Active() { return _depth > 0; }
    // The engine has held work back for the end of the outermost scope.
    static void Defer() { _deferred = true; }

  private:
    static void RunDeferred();

    static inline int _depth = 0;
    static inline bool _deferred = false;
};

}  // namespace qv
