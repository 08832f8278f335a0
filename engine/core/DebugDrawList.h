#pragma once
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/MathUtil.h"

namespace qv {

struct DebugVertex {
    Vec3 position;
    Vec4 color;
};

// The shapes of DebugDraw for the current frame, owned by the running engine: lines as pairs of
// vertices, triangles as triples. Emptied at the start of each frame; the storage is kept, so a steady
// amount of drawing allocates nothing.
class DebugDrawList final : public EngineService {
  public:
    // First of all services: emptied before anything of the new frame draws.
    static constexpr ServicePhase kPhases[] = {{FramePhase::Input, -100}};

    void OnPhase(FramePhase phase) override;
    void Clear();

    std::vector<DebugVertex> lines;
    std::vector<DebugVertex> triangles;
};

}  // namespace qv
