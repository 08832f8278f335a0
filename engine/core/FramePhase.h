#pragma once
#include <cstdint>

namespace qv {

// The moments of a frame at which engine services run, in frame order. Between them the engine runs the
// component hooks, routines and scene changes; the whole order is in docs/engine.md:
//   clock, Input, Network, OnStart, fixed steps (OnPhysicsStep, FixedSimulate), OnStart, OnUpdate,
//   routines, Navigation, Tweens, OnLateUpdate, scene activation and destruction, Render.
enum class FramePhase : uint8_t {
    Input,          // input sources are read and routed to the UI, before any game logic
    Network,        // HTTP transfers are pumped, so completions reach this frame's routines and updates
    FixedSimulate,  // in every fixed step, after OnPhysicsStep: simulation and trigger contacts
    Navigation,     // after OnUpdate and routines have set destinations: crowd agents steer and move
    Tweens,         // after navigation, so that tweens and OnLateUpdate see where agents went
    Render,         // after the frame's scene changes and destruction: layout and drawing
};

inline constexpr int kFramePhaseCount = 6;
static_assert(static_cast<int>(FramePhase::Render) + 1 == kFramePhaseCount, "Render is the last phase");

// Where a service runs: a phase, and its order among the services of that phase (lower first; equal
// orders keep creation order).
struct ServicePhase {
    FramePhase phase;
    int order = 0;
};

}  // namespace qv
