#include "engine/render/Gl.h"

#include "engine/render/SceneRenderer.h"

#include <cmath>

#include "engine/render/GlTexture.h"
#include "engine/render/PrimitiveMeshes.h"

namespace qv::render {
namespace {

const char* kLitVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uHasTexture != 0) base *= texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    vec3 toLight = normalize(-uLightDir);
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 h = normalize(toLight + normalize(uEye - vWorld));
    float specular = pow(max(dot(n, h), 0.0), 48.0) * 0.08 * step(0.0, diffuse);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular;
    fragColor = vec4(lit, base.a);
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

}  // namespace

SceneRenderer::SceneRenderer() {
    _meshes[static_cast<size_t>(MeshShape::Cube)].Upload(primitives::Cube());
    _meshes[static_cast<size_t>(MeshShape::Sphere)].Upload(primitives::Sphere());
    _meshes[static_cast<size_t>(MeshShape::Cylinder)].Upload(primitives::Cylinder());
    _meshes[static_cast<size_t>(MeshShape::Cone)].Upload(primitives::Cone());
    _meshes[static_cast<size_t>(MeshShape::Capsule)].Upload(primitives::Capsule());
    _meshes[static_cast<size_t>(MeshShape::Plane)].Upload(primitives::Plane());
    _lit = std::make_unique<ShaderProgram>(kLitVertex, kLitFragment);
    _u = {_lit->Location("uModel"),    _lit->Location("uViewProj"),   _lit->Location("uNormalMatrix"),
          _lit->Location("uColor"),    _lit->Location("uHasTexture"), _lit->Location("uTexture"),
          _lit->Location("uLightDir"), _lit->Location("uLightColor"), _lit->Location("uAmbient"),
          _lit->Location("uEye")};
    _flat = std::make_unique<ShaderProgram>(kFlatVertex, kFlatFragment);
    _f = {_flat->Location("uModel"), _flat->Location("uViewProj"), _flat->Location("uColor")};
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(const RenderFrame& frame, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.f);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // No face culling: the camera's handedness and mirrored scales cannot turn a mesh inside out.
    glDisable(GL_CULL_FACE);
    DrawItems(frame);
    if (frame.hasLight && frame.shadowStrength > 0) DrawShadows(frame);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void SceneRenderer::DrawItems(const RenderFrame& frame) {
    const Mat4 viewProj = frame.projection * frame.view;
    const Vec3 eye = glm::inverse(frame.view)[3];
    _lit->Use();
    _lit->Set(_u.viewProj, viewProj);
    _lit->Set(_u.lightDir, glm::normalize(frame.lightDirection));
    _lit->Set(_u.lightColor, frame.hasLight ? frame.lightColor : Vec3(0.f));
    _lit->Set(_u.ambient, frame.hasLight ? frame.ambient : Vec3(1.f));
    _lit->Set(_u.eye, eye);
    _lit->Set(_u.texture, 0);
    // Opaque first, then the translucent ones without writing depth.
    for (int pass = 0; pass < 2; ++pass) {
        const bool translucent = pass == 1;
        if (translucent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        for (const DrawItem& item : frame.items) {
            if ((item.color.a < 0.999f) != translucent) continue;
            _lit->Set(_u.model, item.model);
            _lit->Set(_u.normalMatrix, glm::transpose(glm::inverse(glm::mat3(item.model))));
            _lit->Set(_u.color, item.color);
            _lit->Set(_u.hasTexture, item.texture ? 1 : 0);
            if (item.texture) item.texture->Bind(0);
            _meshes[static_cast<size_t>(item.shape)].Draw();
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawShadows(const RenderFrame& frame) {
    _flat->Use();
    _flat->Set(_f.viewProj, frame.projection * frame.view);
    _flat->Set(_f.color, Vec4(0.f, 0.f, 0.f, frame.shadowStrength));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Each pixel darkens once, however many shadows overlap there.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    for (const DrawItem& item : frame.items) {
        if (!item.castsShadow) continue;
        const ShadowReceiver* receiver = ReceiverBelow(frame, Vec3(item.model[3]));
        if (!receiver) continue;
        _flat->Set(_f.model, ShadowMatrix(frame.lightDirection, receiver->height + kShadowLift) * item.model);
        _meshes[static_cast<size_t>(item.shape)].Draw();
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
        if (r.height > p.y + 1e-3f) continue;
        if (!best || r.height > best->height) best = &r;
    }
    return best;
}

}  // namespace qv::render
