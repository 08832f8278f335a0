/*
 * Walks the loaded scenes on each Collect and fills a RenderFrame with camera, light, draw items
 * and shadow receivers. Visit recurses from the root objects and hands each child a PoseState,
 * through which an animator's pose reaches the meshes below it. An enabled mesh renderer becomes a
 * DrawItem in world space, and unposed ones are also offered to AddReceiver. Items are appended in
 * scene order, parents before children.
 */
#include "engine/render/SceneCollector.h"

#include <cmath>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#if QV_RENDER_HAS_ANIM
#include "engine/anim/Animator.h"
#endif
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Light.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextureCache.h"

namespace qv::render {
namespace {

MeshShape ToMeshShape(PrimitiveShape s) {
    switch (s) {
        case PrimitiveShape::Cube:
            return MeshShape::Cube;
        case PrimitiveShape::Sphere:
            return MeshShape::Sphere;
        case PrimitiveShape::Cylinder:
            return MeshShape::Cylinder;
        case PrimitiveShape::Cone:
            return MeshShape::Cone;
        case PrimitiveShape::Capsule:
            return MeshShape::Capsule;
        case PrimitiveShape::Plane:
            return MeshShape::Plane;
    }
    return MeshShape::Cube;
}

// The match is by prefix and case: "ArmLeft" swings, "LeftArm" does not.
bool IsSwingingPart(std::string_view name) {
    return name.starts_with("Arm") || name.starts_with("Hand") || name.starts_with("Tool");
}

}  // namespace

void SceneCollector::Collect(Engine& engine, RenderFrame& frame) {
    frame.Clear();
    if (const Camera* camera = Camera::Main()) {
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix();
        frame.clearColor = camera->BackgroundColor();
    } else {
        // Without a main camera the clear colour keeps its previous value.
        frame.view = Mat4(1.f);
        frame.projection = Mat4(1.f);
    }
    if (const Light* light = Light::Main()) {
        frame.hasLight = true;
        frame.lightDirection = light->Direction();
        frame.lightColor = light->Color() * light->Intensity();
        frame.ambient = light->Ambient();
    }
    for (const auto& scene : engine.Scenes().LoadedScenes())
        for (const GameObject* root : scene->RootObjects()) Visit(*root, frame, {});
    if (const Scene* kept = engine.Scenes().DontDestroyScene())
        for (const GameObject* root : kept->RootObjects()) Visit(*root, frame, {});
}

// The pose is passed by value, so what one object changes reaches its own children but not its
// siblings. An inactive object, or one about to be destroyed, hides its whole subtree.
void SceneCollector::Visit(const GameObject& object, RenderFrame& frame, PoseState pose) {
    if (!object.ActiveInHierarchy() || object.DestroyPending()) return;
    const Transform& t = *object.transform();
#if QV_RENDER_HAS_ANIM
    if (const Animator* animator = object.GetComponent<Animator>();
        animator && animator->IsActiveAndEnabled()) {
        const Pose& p = animator->CurrentPose();
        const Mat4 world = t.LocalToWorldMatrix();
        // A nested animator replaces the pose from above instead of adding to it.
        pose.animator = animator;
        // Read from the right: into the animator's space, turn, offset, then back to world, so the
        // result can be applied to a descendant's world matrix.
        pose.body = world * glm::translate(Mat4(1.f), p.bodyOffset) * glm::mat4_cast(p.BodyRotation()) *
                    glm::inverse(world);
        pose.swing = glm::mat4_cast(p.SwingRotation());
        pose.swinging = false;
    }
    // The outermost swinging part turns with everything it holds, about its own origin.
    if (pose.animator && !pose.swinging && IsSwingingPart(object.Name())) {
        const Mat4 world = t.LocalToWorldMatrix();
        pose.swingAbout = world * pose.swing * glm::inverse(world);
        pose.swinging = true;
    }
#endif
    for (const auto& component : object.Components()) {
        const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
        if (!renderer || !renderer->Enabled()) continue;
        DrawItem item;
        item.shape = ToMeshShape(renderer->Shape());
        item.model = t.LocalToWorldMatrix();
        if (pose.animator) {
            // The swing comes first because swingAbout was built from the unposed world matrix;
            // the body then carries the swung part along.
            if (pose.swinging) item.model = pose.swingAbout * item.model;
            item.model = pose.body * item.model;
        }
        item.color = renderer->Color();
        item.texture = _textures.Get(renderer->Texture());
        item.castsShadow = renderer->CastShadows() && item.shape != MeshShape::Plane;
        frame.items.push_back(item);
        // Parts of an animated model move with its pose and do not count as ground.
        if (!pose.animator) AddReceiver(item.model, item.shape == MeshShape::Plane, frame);
    }
    for (const Transform* child : t.Children()) Visit(*child->gameObject(), frame, pose);
}

// Planes facing up, and boxes much wider than tall (ground slabs), receive shadows on their top.
void SceneCollector::AddReceiver(const Mat4& model, bool isPlane, RenderFrame& frame) {
    const Vec3 up = glm::normalize(Vec3(model[1]));
    // This allows about 8 degrees of tilt.
    if (up.y < 0.99f) return;
    const float sx = glm::length(Vec3(model[0])), sy = glm::length(Vec3(model[1])),
                sz = glm::length(Vec3(model[2]));
    const float halfX = (isPlane ? 5.f : 0.5f) * sx, halfZ = (isPlane ? 5.f : 0.5f) * sz;
    // A 10 x 1 x 10 slab passes, since 1 is not above 2.5; a unit cube fails, since 1 is above
    // 0.25.
    if (!isPlane && sy > 0.25f * std::min(sx, sz)) return;
    const Vec3 centre(model[3]);
    const float top = centre.y + (isPlane ? 0.f : 0.5f * sy);
    // Axis-aligned extent of the (possibly yawed) rectangle.
    const Vec3 ax = Vec3(model[0]) * (halfX / std::max(sx, 1e-6f));
    const Vec3 az = Vec3(model[2]) * (halfZ / std::max(sz, 1e-6f));
    // A 10 x 10 plane yawed by 45 degrees gets an extent of about 7.07 instead of 5 on both axes.
    const Vec2 extent(std::abs(ax.x) + std::abs(az.x), std::abs(ax.z) + std::abs(az.z));
    frame.receivers.push_back({top, Vec2(centre.x, centre.z) - extent, Vec2(centre.x, centre.z) + extent});
}

}  // namespace qv::render
