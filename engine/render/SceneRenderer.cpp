#include "engine/render/Gl.h"

#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

#include "engine/render/GlTexture.h"
#include "engine/render/ModelCache.h"
#include "engine/render/PrimitiveMeshes.h"

namespace qv::render {
namespace {

// Lit per vertex: flat-shaded low-poly faces have one normal per face, so lighting each corner gives
// the per-pixel picture for the diffuse part at a fraction of a software rasteriser's cost per pixel.
const char* kLitVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec4 vBase;
out vec3 vLight;
out vec3 vSpecular;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 h = normalize(uToLight + normalize(uEye - world.xyz));
    float specular = pow(max(dot(n, h), 0.0), 48.0) * 0.08 * step(0.0, diffuse);
    vBase = uColor * aColor;
    vLight = uAmbient + uLightColor * diffuse;
    vSpecular = uLightColor * specular;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// One source, three programs: TEXTURED samples always, EITHER samples when uHasTexture says so (a
// software rasteriser runs both sides of that branch for every pixel), neither never samples.
const char* kLitFragment = R"(in vec4 vBase;
in vec3 vLight;
in vec3 vSpecular;
in vec2 vUv;
uniform int uHasTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = vBase;
#if defined(TEXTURED)
    base *= texture(uTexture, vUv);
#elif defined(EITHER)
    if (uHasTexture != 0) base *= texture(uTexture, vUv);
#endif
    fragColor = vec4(base.rgb * vLight + vSpecular, base.a);
}
)";

const char* kFlatVertex = R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

const char* kFlatFragment = R"(uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

constexpr float kShadowLift = 0.01f;  // keeps the shadow above its receiver in the depth test

// The unit primitives' bounding spheres about their centres (see PrimitiveMeshes.h).
constexpr float kPrimitiveRadius[] = {0.87f, 0.5f, 1.12f, 0.71f, 1.12f, 7.08f};

bool Closed(const DrawItem& item) {
    return item.piece || item.shape != MeshShape::Plane;
}

// Only the item's colour decides; a texture's alpha is not looked at.
bool Opaque(const DrawItem& item) {
    return item.color.a >= 0.999f;
}

// A mirroring model matrix turns its triangles' winding around.
bool Mirrors(const Mat4& model) {
    return glm::determinant(glm::mat3(model)) < 0.f;
}

}  // namespace

SceneRenderer::SceneRenderer() {
    _meshData[static_cast<size_t>(MeshShape::Cube)] = primitives::Cube();
    _meshData[static_cast<size_t>(MeshShape::Sphere)] = primitives::Sphere();
    _meshData[static_cast<size_t>(MeshShape::Cylinder)] = primitives::Cylinder();
    _meshData[static_cast<size_t>(MeshShape::Cone)] = primitives::Cone();
    _meshData[static_cast<size_t>(MeshShape::Capsule)] = primitives::Capsule();
    _meshData[static_cast<size_t>(MeshShape::Plane)] = primitives::Plane();
    for (size_t i = 0; i < _meshes.size(); ++i) _meshes[i].Upload(_meshData[i]);
    _meshDataOf = [this](const DrawItem& item) -> const MeshData& {
        return item.piece ? item.piece->mesh : _meshData[static_cast<size_t>(item.shape)];
    };
    auto makeLit = [](LitProgram& lit, const char* define) {
        const std::string fragment = std::string(define) + kLitFragment;
        lit.program = std::make_unique<ShaderProgram>(kLitVertex, fragment.c_str());
        const ShaderProgram& p = *lit.program;
        lit.model = p.Location("uModel");
        lit.viewProj = p.Location("uViewProj");
        lit.normalMatrix = p.Location("uNormalMatrix");
        lit.color = p.Location("uColor");
        lit.hasTexture = p.Location("uHasTexture");
        lit.texture = p.Location("uTexture");
        lit.toLight = p.Location("uToLight");
        lit.lightColor = p.Location("uLightColor");
        lit.ambient = p.Location("uAmbient");
        lit.eye = p.Location("uEye");
    };
    makeLit(_plain, "");
    makeLit(_textured, "#define TEXTURED\n");
    makeLit(_either, "#define EITHER\n");
    _flat = std::make_unique<ShaderProgram>(kFlatVertex, kFlatFragment);
    _f = {_flat->Location("uModel"), _flat->Location("uViewProj"), _flat->Location("uColor")};
}

SceneRenderer::~SceneRenderer() = default;

const GlMesh& SceneRenderer::MeshOf(const DrawItem& item) const {
    return item.piece ? item.piece->Gpu() : _meshes[static_cast<size_t>(item.shape)];
}

void SceneRenderer::Draw(const RenderFrame& frame, int width, int height) {
    _drawCalls = 0;
    _current = nullptr;
    _culling = -1;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.f);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    _ccwFront = CounterClockwiseIsFront(frame.view, frame.projection);
    SetCulling(false, true);
    Prepare(frame);
    DrawItems(frame);
    if (frame.hasLight && frame.shadowStrength > 0) DrawShadows(frame);
    SetCulling(false, true);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Where each shadow falls, what the batches draw, and what the camera can see.
void SceneRenderer::Prepare(const RenderFrame& frame) {
    const bool shadows = frame.hasLight && frame.shadowStrength > 0;
    _receiverHeights.resize(frame.items.size());
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        const ShadowReceiver* r =
            shadows && item.castsShadow ? ReceiverBelow(frame, Vec3(item.model[3])) : nullptr;
        _receiverHeights[i] = r ? r->height : std::numeric_limits<float>::quiet_NaN();
    }
    if (_settings.fastPaths) {
        _batcher.Update(frame, _receiverHeights, _meshDataOf);
    } else if (!_batcher.Batches().empty()) {
        _batcher.Clear();
    }
    _frustum.Set(frame.projection * frame.view);
}

bool SceneRenderer::Visible(const DrawItem& item) const {
    if (!_settings.fastPaths) return true;
    Vec3 centre(0.f);
    float radius = kPrimitiveRadius[static_cast<size_t>(item.shape)];
    if (item.piece) {
        centre = item.piece->centre;
        radius = item.piece->radius;
    }
    const float scale = std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                                  glm::length(Vec3(item.model[2]))});
    return _frustum.SphereVisible(Vec3(item.model * Vec4(centre, 1.f)), radius * scale);
}

void SceneRenderer::DrawBatch(const GlMesh& mesh) {
    mesh.Draw();
    ++_drawCalls;
}

// Projects a test triangle and looks at which way round it lands on screen, which avoids
// hard-coding the handedness of the matrices.
bool SceneRenderer::CounterClockwiseIsFront(const Mat4& view, const Mat4& projection) {
    // A small triangle ahead of the eye, wound counter-clockwise about a normal that faces the eye.
    const Mat4 toEye = glm::inverse(view);
    const Mat4 viewProj = projection * view;
    const Vec3 eye(toEye[3]), up = glm::normalize(Vec3(toEye[1]));
    // The view's z axis points ahead of the eye or behind it, depending on the convention.
    Vec3 forward = glm::normalize(Vec3(toEye[2]));
    // In a perspective projection, w is negative for a point behind the eye.
    if ((viewProj * Vec4(eye + forward, 1.f)).w < 0) forward = -forward;
    const Vec3 side = glm::normalize(glm::cross(forward, up));
    const Vec3 centre = eye + forward * 10.f;
    Vec3 a = centre, b = centre + side, c = centre + up;
    if (glm::dot(glm::cross(b - a, c - a), eye - centre) < 0) std::swap(b, c);
    auto screen = [&](const Vec3& p) {
        const Vec4 clip = viewProj * Vec4(p, 1.f);
        return Vec2(clip) / clip.w;
    };
    const Vec2 sa = screen(a), sb = screen(b), sc = screen(c);
    // Twice the signed area: (0, 0), (1, 0), (0, 1) gives 1, which is counter-clockwise with y up.
    const float area = (sb.x - sa.x) * (sc.y - sa.y) - (sc.x - sa.x) * (sb.y - sa.y);
    return area > 0;
}

void SceneRenderer::SetCulling(bool cull, bool counterClockwiseFront) {
    // 0 is culling off, 1 is clockwise front, 2 is counter-clockwise front.
    const int state = cull ? (counterClockwiseFront ? 2 : 1) : 0;
    if (state == _culling) return;
    if (cull) {
        if (_culling <= 0) glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(counterClockwiseFront ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    _culling = state;
}

void SceneRenderer::SetUpLit(LitProgram& lit, const RenderFrame& frame) const {
    // Uniform values belong to one program, so each lit program gets its own copy of the frame's
    // values and must be in use while they are set.
    lit.program->Use();
    lit.program->Set(lit.viewProj, frame.projection * frame.view);
    // The frame stores the way the light travels; the shader wants the way back to it.
    lit.program->Set(lit.toLight, -glm::normalize(frame.lightDirection));
    lit.program->Set(lit.lightColor, frame.hasLight ? frame.lightColor : Vec3(0.f));
    // With no light, the shader's sum becomes base * (1 + 0) + 0, so meshes show in their plain
    // colour.
    lit.program->Set(lit.ambient, frame.hasLight ? frame.ambient : Vec3(1.f));
    lit.program->Set(lit.eye, Vec3(glm::inverse(frame.view)[3]));
    lit.program->Set(lit.texture, 0);
}

void SceneRenderer::UseLit(const LitProgram* lit) {
    if (lit == _current) return;
    lit->program->Use();
    _current = lit;
}

// Opaque meshes nearest first, so the depth test rejects what lies behind; the flat planes (the
// ground and what lies on it) after everything standing on them, in scene order among themselves.
void SceneRenderer::SortItems(const RenderFrame& frame) {
    _order.clear();
    _depth.resize(frame.items.size());
    const Mat4 toEye = glm::inverse(frame.view);
    const Vec3 eye(toEye[3]), forward(toEye[2]);
    for (uint32_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (!Opaque(item) || _batcher.Batched(i) || !Visible(item)) continue;
        _order.push_back(i);
        _depth[i] = std::abs(glm::dot(Vec3(item.model[3]) - eye, forward));
    }
    if (!_settings.fastPaths) return;
    std::stable_sort(_order.begin(), _order.end(), [&](uint32_t a, uint32_t b) {
        const bool planeA = frame.items[a].shape == MeshShape::Plane;
        const bool planeB = frame.items[b].shape == MeshShape::Plane;
        if (planeA != planeB) return planeB;
        if (planeA) return false;
        return _depth[a] < _depth[b];
    });
}

void SceneRenderer::DrawItems(const RenderFrame& frame) {
    const bool fast = _settings.fastPaths;
    for (LitProgram* lit : {&_plain, &_textured, &_either}) SetUpLit(*lit, frame);
    _current = &_either;
    SortItems(frame);
    auto draw = [&](const DrawItem& item, bool cull) {
        const GlTexture* texture = item.piece ? item.piece->Texture() : item.texture;
        const LitProgram* lit = fast ? (texture ? &_textured : &_plain) : &_either;
        UseLit(lit);
        SetCulling(fast && cull, _ccwFront != Mirrors(item.model));
        lit->program->Set(lit->model, item.model);
        lit->program->Set(lit->normalMatrix, glm::transpose(glm::inverse(glm::mat3(item.model))));
        lit->program->Set(lit->color, item.color);
        if (!fast) lit->program->Set(lit->hasTexture, texture ? 1 : 0);
        if (texture) texture->Bind(0);
        MeshOf(item).Draw();
        ++_drawCalls;
    };
    // The still solids first, nearest first, in one program and culling state; then the moving ones;
    // then the still flat ground, and the flat ground that moves.
    const auto& batches = _batcher.Batches();
    const Mat4 toEye = glm::inverse(frame.view);
    const Vec3 eye(toEye[3]);
    _batchOrder.clear();
    for (uint32_t b = 0; b < batches.size(); ++b) {
        const StaticBatcher::Batch& batch = *batches[b];
        if (batch.uploaded != batch.version) {
            batch.gpuLit.Upload(batch.lit);
            batch.gpuShadow.Upload(batch.shadow);
            batch.uploaded = batch.version;
        }
        if (batch.lit.indices.empty() || !_frustum.BoxVisible(batch.min, batch.max)) continue;
        _batchOrder.push_back(b);
    }
    std::sort(_batchOrder.begin(), _batchOrder.end(), [&](uint32_t a, uint32_t b) {
        const auto da = glm::distance(eye, 0.5f * (batches[a]->min + batches[a]->max));
        const auto db = glm::distance(eye, 0.5f * (batches[b]->min + batches[b]->max));
        return da < db;
    });
    auto drawBatches = [&](bool flat) {
        for (uint32_t b : _batchOrder) {
            if (batches[b]->flat != flat) continue;
            UseLit(&_plain);
            SetCulling(!flat, _ccwFront);
            _plain.program->Set(_plain.model, Mat4(1.f));
            _plain.program->Set(_plain.normalMatrix, glm::mat3(1.f));
            _plain.program->Set(_plain.color, Vec4(1.f));
            DrawBatch(batches[b]->gpuLit);
        }
    };
    drawBatches(false);
    for (uint32_t i : _order) {
        if (frame.items[i].shape == MeshShape::Plane && !frame.items[i].piece) continue;
        draw(frame.items[i], Closed(frame.items[i]));
    }
    drawBatches(true);
    for (uint32_t i : _order)
        if (frame.items[i].shape == MeshShape::Plane && !frame.items[i].piece) draw(frame.items[i], false);
    // Then the translucent ones, in scene order and both sides, without writing depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : frame.items)
        if (!Opaque(item) && Visible(item)) draw(item, false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawShadows(const RenderFrame& frame) {
    _flat->Use();
    _current = nullptr;
    _flat->Set(_f.viewProj, frame.projection * frame.view);
    _flat->Set(_f.color, Vec4(0.f, 0.f, 0.f, frame.shadowStrength));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Each pixel darkens once, however many shadows overlap there.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (!item.castsShadow || _batcher.Batched(i) || std::isnan(_receiverHeights[i])) continue;
        // Flattened along the light, the faces turned to the light cover a convex mesh's shadow exactly
        // once and come out wound like faces turned up: the others need not be drawn.
        SetCulling(_settings.fastPaths, _ccwFront != Mirrors(item.model));
        _flat->Set(_f.model,
                   ShadowMatrix(frame.lightDirection, _receiverHeights[i] + kShadowLift) * item.model);
        MeshOf(item).Draw();
        ++_drawCalls;
    }
    // The still casters' shadows, flattened and trimmed to the faces turned to the light already.
    SetCulling(false, true);
    _flat->Set(_f.model, Mat4(1.f));
    for (const auto& batch : _batcher.Batches()) {
        if (batch->shadow.indices.empty()) continue;
        if (!_frustum.BoxVisible(batch->shadowMin, batch->shadowMax)) continue;
        DrawBatch(batch->gpuShadow);
    }
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

Mat4 SceneRenderer::ShadowMatrix(const Vec3& lightDirection, float height) {
    Vec3 l = glm::normalize(lightDirection);
    // A light at or above the horizon would stretch shadows to infinity: keep it a little below.
    if (l.y > -0.2f) l = glm::normalize(Vec3(l.x, -0.2f, l.z));
    // p' = p - l * (p.y - height) / l.y: slide each point along the light onto the plane.
    Mat4 m(1.f);
    // glm indexes the column first, so m[1][0] is how much x gains per unit of y. With l = (0.6,
    // -0.8, 0) and height 0 it is 0.75, and the point (0, 4, 0) lands at (3, 0, 0).
    m[1][0] = -l.x / l.y;
    m[1][1] = 0.f;
    m[1][2] = -l.z / l.y;
    m[3][0] = l.x * height / l.y;
    m[3][1] = height;
    m[3][2] = l.z * height / l.y;
    return m;
}

const ShadowReceiver* SceneRenderer::ReceiverBelow(const RenderFrame& frame, const Vec3& p) {
    const ShadowReceiver* best = nullptr;
    for (const ShadowReceiver& r : frame.receivers) {
        if (p.x < r.min.x || p.x > r.max.x || p.z < r.min.y || p.z > r.max.y) continue;
        // Skips surfaces above the origin, including a slab's own top: centred at 0 with height 1,
        // its top is 0.5. The small margin admits an origin resting on the surface.
        if (r.height > p.y + 1e-3f) continue;
        // The highest surface below wins; at equal heights the first one found stays.
        if (!best || r.height > best->height) best = &r;
    }
    return best;
}

}  // namespace qv::render
