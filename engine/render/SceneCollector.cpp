/*
 * Turns the live scene graph into the flat draw list that SceneRenderer reads each frame. Collect
 * empties the frame, copies in the camera and light, then walks each root object depth first
 * through Visit. Visit hands a PoseState down the tree, so an animator's pose reaches the meshes
 * below it, and it appends draw items itself or through AddModel. Frame and scratch vectors are
 * reused between frames, and without QV_RENDER_HAS_ANIM the pose stays empty and everything is
 * placed by its plain transform.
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
#include "engine/core/ModelRenderer.h"
#include "engine/core/Scene.h"
#include "engine/render/ModelCache.h"
#include "engine/render/PartRole.h"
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
    // Reached only by a value that matches no case.
    return MeshShape::Cube;
}

}  // namespace

SceneCollector::SceneCollector(TextureCache& textures)
    : _textures(textures), _models(std::make_unique<ModelCache>()) {}

// Defined here because the header only forward-declares ModelCache, and unique_ptr needs the
// complete type to delete it.
SceneCollector::~SceneCollector() = default;

ModelCache& SceneCollector::Models() {
    // Passed on at every call, so the models follow the texture cache's root if it changes.
    _models->SetContentRoot(_textures.ContentRoot());
    return *_models;
}

void SceneCollector::Collect(Engine& engine, RenderFrame& frame) {
    frame.Clear();
    // Called for its side effect: Visit uses _models directly and relies on the content root being
    // set.
    Models();
    if (const Camera* camera = Camera::Main()) {
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix();
        frame.clearColor = camera->BackgroundColor();
    } else {
        // Clear leaves the matrices alone, so without this the last camera's view would linger.
        frame.view = Mat4(1.f);
        frame.projection = Mat4(1.f);
    }
    if (const Light* light = Light::Main()) {
        frame.hasLight = true;
        frame.lightDirection = light->Direction();
        frame.lightColor = light->Color() * light->Intensity();
        frame.ambient = light->Ambient();
    }
    // Visiting order becomes item order, which SceneRenderer keeps when it draws translucent
    // items.
    for (const auto& scene : engine.Scenes().LoadedScenes())
        for (const GameObject* root : scene->RootObjects()) Visit(*root, frame, {});
    if (const Scene* kept = engine.Scenes().DontDestroyScene())
        for (const GameObject* root : kept->RootObjects()) Visit(*root, frame, {});
}

// The pose is taken by value, so what an object changes reaches its descendants but not its
// siblings. Returning early drops the whole subtree.
void SceneCollector::Visit(const GameObject& object, RenderFrame& frame, PoseState pose) {
    if (!object.ActiveInHierarchy() || object.DestroyPending()) return;
    const Transform& t = *object.transform();
#if QV_RENDER_HAS_ANIM
    if (const Animator* animator = object.GetComponent<Animator>();
        animator && animator->IsActiveAndEnabled()) {
        const Pose& p = animator->CurrentPose();
        const Mat4 world = t.LocalToWorldMatrix();
        pose.animator = animator;
        // Goes into the animator's space, poses there and comes back, so it can multiply any world
        // matrix below. With an unrotated, unscaled animator at (5, 0, 0) and an offset of (0,
        // 0.1, 0), a point at (5, 1, 0) becomes (0, 1, 0), then (0, 1.1, 0), then (5, 1.1, 0).
        pose.body = world * glm::translate(Mat4(1.f), p.bodyOffset) * glm::mat4_cast(p.BodyRotation()) *
                    glm::inverse(world);
        // A nested animator starts afresh, so parts below it can turn by its own pose.
        pose.inPart = pose.swinging = false;
    }
    // The outermost moving part turns with everything it holds, about its own origin.
    if (pose.animator && !pose.inPart) {
        if (const PartRole role = RoleOf(object.Name()); role != PartRole::None) {
            const Mat4 world = t.LocalToWorldMatrix();
            const Quat turn =
                PartTurn(role, static_cast<const Animator*>(pose.animator)->CurrentPose(), true);
            pose.partAbout = world * glm::mat4_cast(turn) * glm::inverse(world);
            pose.inPart = true;
            pose.swinging = role == PartRole::Swing;
        }
    }
#endif
    for (const auto& component : object.Components()) {
        if (const auto* model = dynamic_cast<const ModelRenderer*>(component.get())) {
            if (!model->Enabled()) continue;
            if (const LoadedModel* loaded = _models->Get(model->Model()))
                AddModel(*loaded, t.LocalToWorldMatrix(), model->Color(), model->CastShadows(), pose,
                         reinterpret_cast<uintptr_t>(model), frame);
            continue;
        }
        const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
        if (!renderer || !renderer->Enabled()) continue;
        DrawItem item;
        item.shape = ToMeshShape(renderer->Shape());
        item.model = t.LocalToWorldMatrix();
        if (pose.animator) {
            // The part's turn was built from unposed transforms, so it must apply before the
            // body's.
            if (pose.inPart) item.model = pose.partAbout * item.model;
            item.model = pose.body * item.model;
        }
        item.color = renderer->Color();
        item.texture = _textures.Get(renderer->Texture());
        item.castsShadow = renderer->CastShadows() && item.shape != MeshShape::Plane;
        item.key = reinterpret_cast<uintptr_t>(renderer);
        frame.items.push_back(item);
        if (!pose.animator) AddReceiver(item.model, item.shape == MeshShape::Plane, frame);
    }
    for (const Transform* child : t.Children()) Visit(*child->gameObject(), frame, pose);
}

// Each part's place is its parent's times its own, turned about its origin by the pose when it moves by
// name; inside an object that already turns as a part, the model's nodes do not turn again.
void SceneCollector::AddModel(const LoadedModel& model, const Mat4& world, const Vec4& tint, bool shadows,
                              const PoseState& pose, uint64_t key, RenderFrame& frame) {
    Mat4 base = world;
    if (pose.animator) {
        if (pose.inPart) base = pose.partAbout * base;
        base = pose.body * base;
    }
    _partWorld.resize(model.parts.size());
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const LoadedPart& part = model.parts[i];
        // A parent must come before its children in the list, since its slot has to be filled
        // earlier in this loop.
        Mat4 m = (part.parent < 0 ? base : _partWorld[static_cast<size_t>(part.parent)]) * part.local;
#if QV_RENDER_HAS_ANIM
        // Multiplying on the right turns the part about its own origin, and storing the result
        // carries the turn to its children.
        if (pose.animator && !pose.inPart && part.role != PartRole::None)
            m *= glm::mat4_cast(
                PartTurn(part.role, static_cast<const Animator*>(pose.animator)->CurrentPose(), true));
#endif
        _partWorld[i] = m;
        for (const auto& piece : part.pieces) {
            DrawItem item;
            item.piece = piece.get();
            item.model = m;
            item.color = tint * piece->color;
            item.castsShadow = shadows;
            // Mixes in the piece because all pieces of one renderer share its key; one piece under
            // two renderers also gets two different keys.
            item.key = key * 1000003u ^ reinterpret_cast<uintptr_t>(piece.get());
            frame.items.push_back(item);
        }
    }
}

// Planes facing up, and boxes much wider than tall (ground slabs), receive shadows on their top.
void SceneCollector::AddReceiver(const Mat4& model, bool isPlane, RenderFrame& frame) {
    const Vec3 up = glm::normalize(Vec3(model[1]));
    // Allows a tilt of about 8 degrees.
    if (up.y < 0.99f) return;
    const float sx = glm::length(Vec3(model[0])), sy = glm::length(Vec3(model[1])),
                sz = glm::length(Vec3(model[2]));
    // Half sizes of the 10 x 10 plane and the unit cube, scaled.
    const float halfX = (isPlane ? 5.f : 0.5f) * sx, halfZ = (isPlane ? 5.f : 0.5f) * sz;
    // A 20 x 1 x 8 slab passes, as 1 is under a quarter of 8; a 1 x 1 x 1 cube does not.
    if (!isPlane && sy > 0.25f * std::min(sx, sz)) return;
    const Vec3 centre(model[3]);
    const float top = centre.y + (isPlane ? 0.f : 0.5f * sy);
    // Axis-aligned extent of the (possibly yawed) rectangle.
    const Vec3 ax = Vec3(model[0]) * (halfX / std::max(sx, 1e-6f));
    const Vec3 az = Vec3(model[2]) * (halfZ / std::max(sz, 1e-6f));
    // An unscaled plane yawed 45 degrees has half axes reaching 3.54 along both x and z, giving an
    // extent of 7.07 each way.
    const Vec2 extent(std::abs(ax.x) + std::abs(az.x), std::abs(ax.z) + std::abs(az.z));
    // The y of these Vec2 values holds world z, as ReceiverBelow expects.
    frame.receivers.push_back({top, Vec2(centre.x, centre.z) - extent, Vec2(centre.x, centre.z) + extent});
}

}  // namespace qv::render
