/*
 * Turns debug shapes into coloured vertices in the running engine's DebugDrawList. Circles,
 * spheres and boxes are all broken down into calls of Line, while Triangle adds its vertices
 * directly. One process-wide flag gates the drawing calls; switching it off leaves what is already
 * in the list until the next Input phase empties it.
 */
#include "engine/core/DebugDraw.h"

#include <cmath>

#include "engine/core/DebugDrawList.h"
#include "engine/core/Engine.h"

namespace qv {
namespace {
bool g_enabled = false;
constexpr int kCircleSegments = 32;
constexpr float kTwoPi = 6.28318530718f;

// A circle in the plane spanned by u and v (unit vectors).
void Ring(const Vec3& center, const Vec3& u, const Vec3& v, float radius, const Vec4& color) {
    // Starts at angle 0. The loop ends at i = 32, a full turn, so the last segment closes the
    // ring.
    Vec3 previous = center + u * radius;
    for (int i = 1; i <= kCircleSegments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / kCircleSegments;
        const Vec3 next = center + (u * std::cos(a) + v * std::sin(a)) * radius;
        DebugDraw::Line(previous, next, color);
        previous = next;
    }
}
}  // namespace

void DebugDrawList::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) Clear();
}

void DebugDrawList::Clear() {
    lines.clear();
    triangles.clear();
}

bool DebugDraw::Enabled() {
    return g_enabled;
}

void DebugDraw::SetEnabled(bool enabled) {
    g_enabled = enabled;
}

DebugDrawList* DebugDraw::List() {
    // Service creates the list on first use, so the first shape drawn with an engine running also
    // registers its clearing.
    return Engine::HasInstance() ? &Engine::Instance().Service<DebugDrawList>() : nullptr;
}

void DebugDraw::Line(const Vec3& a, const Vec3& b, const Vec4& color) {
    if (!g_enabled) return;
    if (DebugDrawList* list = List()) list->lines.insert(list->lines.end(), {{a, color}, {b, color}});
}

void DebugDraw::Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color) {
    if (!g_enabled) return;
    if (DebugDrawList* list = List())
        list->triangles.insert(list->triangles.end(), {{a, color}, {b, color}, {c, color}});
}

void DebugDraw::Circle(const Vec3& center, float radius, const Vec4& color) {
    if (g_enabled) Ring(center, math::kRight, math::kForward, radius, color);
}

void DebugDraw::WireSphere(const Vec3& center, float radius, const Vec4& color) {
    if (!g_enabled) return;
    Ring(center, math::kRight, math::kForward, radius, color);
    Ring(center, math::kRight, math::kUp, radius, color);
    Ring(center, math::kForward, math::kUp, radius, color);
}

void DebugDraw::WireBox(const Vec3& center, const Vec3& size, const Vec4& color) {
    if (!g_enabled) return;
    const Vec3 h = 0.5f * size;
    // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z; an edge joins corners one bit apart.
    auto corner = [&](int i) {
        // A size of (2, 4, 6) gives h = (1, 2, 3), and corner 5 (bits 0 and 2) lies at (+1, -2,
        // +3) from the center.
        return center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    };
    // Drawing only from the corner whose bit is clear gives each edge once: 8 corners times 3
    // bits, halved, is 12.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) Line(corner(i), corner(i | bit), color);
}

}  // namespace qv
