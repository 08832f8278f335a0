#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathUtil.h"

namespace qv::render {

class GlTexture;
struct ModelPiece;

enum class MeshShape { Cube, Sphere, Cylinder, Cone, Capsule, Plane, Count };

// One mesh to draw this frame, gathered from the scene: a primitive shape, or a piece of a model.
struct DrawItem {
    MeshShape shape = MeshShape::Cube;
    const ModelPiece* piece = nullptr;  // drawn instead of the shape when set
    uint64_t key = 0;                   // the same mesh across frames (0: none); still meshes merge
    Mat4 model{1.f};
    Vec4 color{1.f};
    const GlTexture* texture = nullptr;
    bool castsShadow = true;
};

// Where shadows fall: the top of a flat, upward-facing object.
struct ShadowReceiver {
    float height = 0;
    Vec2 min{0}, max{0};  // world x/z extent
};

// Everything the 3D pass needs, rebuilt each frame without allocating once the vectors have grown.
struct RenderFrame {
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Vec4 clearColor{0.53f, 0.72f, 0.90f, 1.f};
    Vec3 lightDirection{-0.3f, -1.f, 0.4f};  // the way the light travels
    Vec3 lightColor{1.f};
    Vec3 ambient{0.35f};
    float shadowStrength = 0.35f;
    bool hasLight = false;
    std::vector<DrawItem> items;
    std::vector<ShadowReceiver> receivers;

    void Clear() {
        items.clear();
        receivers.clear();
        hasLight = false;
    }
};

}  // namespace qv::render
