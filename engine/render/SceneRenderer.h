#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Frustum.h"
#include "engine/render/GlMesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StaticBatcher.h"

namespace qv::render {

// The 3D pass: lit primitive meshes (one directional light plus ambient) and planar shadows
// flattened onto the receiver below each caster. Needs a current GL 3.3 context.
//
// On a software rasteriser the pass costs what its pixels cost, so it draws no pixel it need not:
// closed opaque meshes show only the faces turned to the camera, opaque meshes go front to back with
// the flat ground last (the depth test then rejects what would be covered), untextured meshes use a
// program that samples no texture, a shadow is the flattened faces that face the light only, what the
// camera cannot see is left out, and what stands still is drawn merged (StaticBatcher). None of this
// changes the picture; `Settings::fastPaths` off draws the straightforward way, for comparing the two.
class SceneRenderer {
  public:
    struct Settings {
        bool fastPaths = true;
    };

    SceneRenderer();
    ~SceneRenderer();

    void Draw(const RenderFrame& frame, int viewportWidth, int viewportHeight);
    void SetSettings(const Settings& settings) { _settings = settings; }
    const Settings& GetSettings() const { return _settings; }
    // Draw calls of the last Draw (meshes and shadows).
    int DrawCalls() const { return _drawCalls; }
    const StaticBatcher& Batcher() const { return _batcher; }

    // The shadow projection onto the plane y = height along the light direction.
    static Mat4 ShadowMatrix(const Vec3& lightDirection, float height);
    // The receiver a caster at this position shades: the highest one below it that covers it.
    static const ShadowReceiver* ReceiverBelow(const RenderFrame& frame, const Vec3& position);
    // Whether triangles wound counter-clockwise about their outward normal show counter-clockwise on
    // the screen through this view and projection (false for a mirrored view).
    static bool CounterClockwiseIsFront(const Mat4& view, const Mat4& projection);

  private:
    struct LitProgram {
        std::unique_ptr<ShaderProgram> program;
        int32_t model, viewProj, normalMatrix, color, hasTexture, texture, toLight, lightColor, ambient, eye;
    };
    void DrawItems(const RenderFrame& frame);
    void DrawShadows(const RenderFrame& frame);
    void SortItems(const RenderFrame& frame);
    void SetUpLit(LitProgram& lit, const RenderFrame& frame) const;
    void UseLit(const LitProgram* lit);
    void SetCulling(bool cull, bool counterClockwiseFront);
    const GlMesh& MeshOf(const DrawItem& item) const;
    void Prepare(const RenderFrame& frame);
    bool Visible(const DrawItem& item) const;
    void DrawBatch(const GlMesh& mesh);

    std::array<GlMesh, static_cast<size_t>(MeshShape::Count)> _meshes;
    std::array<MeshData, static_cast<size_t>(MeshShape::Count)> _meshData;
    StaticBatcher::MeshOf _meshDataOf;
    StaticBatcher _batcher;
    Frustum _frustum;
    std::vector<float> _receiverHeights;
    std::vector<uint32_t> _batchOrder;
    LitProgram _plain{};     // untextured meshes
    LitProgram _textured{};  // textured meshes
    LitProgram _either{};    // the straightforward program: samples when told to
    std::unique_ptr<ShaderProgram> _flat;
    struct FlatUniforms {
        int32_t model, viewProj, color;
    } _f{};
    Settings _settings;
    std::vector<uint32_t> _order;  // opaque items, in drawing order
    std::vector<float> _depth;
    const LitProgram* _current = nullptr;
    int _culling = -1;  // unknown, off, or the front winding
    bool _ccwFront = true;
    int _drawCalls = 0;
};

}  // namespace qv::render
