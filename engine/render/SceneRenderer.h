#pragma once
#include <array>
#include <memory>

#include "engine/render/GlMesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShaderProgram.h"

namespace qv::render {

// The 3D pass: lit primitive meshes (one directional light plus ambient) and planar shadows
// flattened onto the receiver below each caster. Needs a current GL 3.3 context.
class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();

    void Draw(const RenderFrame& frame, int viewportWidth, int viewportHeight);

    // The shadow projection onto the plane y = height along the light direction.
    static Mat4 ShadowMatrix(const Vec3& lightDirection, float height);
    // The receiver a caster at this position shades: the highest one below it that covers it.
    static const ShadowReceiver* ReceiverBelow(const RenderFrame& frame, const Vec3& position);

  private:
    void DrawItems(const RenderFrame& frame);
    void DrawShadows(const RenderFrame& frame);

    std::array<GlMesh, static_cast<size_t>(MeshShape::Count)> _meshes;
    std::unique_ptr<ShaderProgram> _lit;
    std::unique_ptr<ShaderProgram> _flat;
    struct LitUniforms {
        int32_t model, viewProj, normalMatrix, color, hasTexture, texture, lightDir, lightColor, ambient, eye;
    } _u{};
    struct FlatUniforms {
        int32_t model, viewProj, color;
    } _f{};
};

}  // namespace qv::render
