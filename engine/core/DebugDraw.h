#pragma once
#include "engine/core/MathUtil.h"

namespace qv {

class DebugDrawList;

// Shapes drawn over the scene for one frame to look inside the game: navigation meshes, paths, the points
// of a job. Calls do nothing while debug drawing is off (the default), so they may stay in shipped code;
// the renderer draws what was added during the frame, and the list empties when the next frame starts.
class DebugDraw {
  public:
    static bool Enabled();
    // Process-wide, like the screen size: set by a command-line flag or a key of the window.
    static void SetEnabled(bool enabled);

    static void Line(const Vec3& a, const Vec3& b, const Vec4& color);
    // Filled; draw translucent colours to keep the scene visible below.
    static void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color);
    // A horizontal circle.
    static void Circle(const Vec3& center, float radius, const Vec4& color);
    // Three great circles, one per axis.
    static void WireSphere(const Vec3& center, float radius, const Vec4& color);
    // The twelve edges of an axis-aligned box.
    static void WireBox(const Vec3& center, const Vec3& size, const Vec4& color);

    // The running engine's list, or null without an engine.
    static DebugDrawList* List();
};

}  // namespace qv
