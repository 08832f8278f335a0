#pragma once
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"

namespace qv::test {

// Runs frames until the condition holds, giving the loader thread real time; false after about 5 s.
template <class F>
bool PumpUntil(Engine& engine, F done) {
    for (int i = 0; i < 5000; ++i) {
        if (done()) return true;
        engine.Frame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace qv::test
