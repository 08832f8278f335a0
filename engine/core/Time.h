#pragma once
#include <cstdint>

namespace qv {

// Frame time of the running engine. Read anywhere on the main thread.
class Time {
  public:
    static float DeltaTime();  // scaled; inside OnPhysicsStep, the fixed step
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();    // 0.02 s
    static float MaximumDeltaTime();  // 1/3 s
    static float TimeScale();
    static void SetTimeScale(float scale);
    static double Now();  // scaled seconds since start
    static double UnscaledNow();
    // Wall-clock seconds since the engine started, unaffected by the fixed delta of headless runs and by
    // the maximum delta; for measuring, never for game logic (it would make runs irreproducible).
    static double RealtimeSinceStartup();
    static uint64_t FrameCount();
    static bool InFixedStep();
    // The steady clock in seconds (an arbitrary origin).
    static double SteadySeconds();
};

// Mutable clock owned by the engine.
struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    uint64_t frameCount = 0;
    double wallStart = 0;  // steady-clock seconds when the engine started
    bool inFixedStep = false;
};

}  // namespace qv
