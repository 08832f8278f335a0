/*
 * Keeps enabled cameras in one shared list and converts between world and screen space. OnEnable
 * appends and OnDisable removes, so Main finds the earliest enabled one still marked main. Both
 * directions of conversion use the same drawn angle, aspect and current Screen size, which keeps
 * them consistent with each other.
 */
#include "engine/core/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace qv {
namespace {

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Our camera looks along +z; OpenGL's view space looks down -z.
const Mat4 kFlipZ = glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f));

}  // namespace

void Camera::Reflect(TypeBuilder<Camera>& b) {
    b.Field("_fieldOfView", &Camera::_fieldOfView);
    b.Field("_nearClipPlane", &Camera::_nearClipPlane);
    b.Field("_farClipPlane", &Camera::_farClipPlane);
    b.Field("_backgroundColor", &Camera::_backgroundColor);
    b.Field("_isMain", &Camera::_isMain);
}

Camera* Camera::Main() {
    for (Camera* c : enabledCameras())
        if (c->_isMain) return c;
    return nullptr;
}

void Camera::OnEnable() {
    enabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(enabledCameras(), this);
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

// The transform's scale is left out, so scaling the object does not distort the view. The flip
// comes after the inverse: a point 5 units ahead ends at z = -5.
Mat4 Camera::ViewMatrix() const {
    const Transform* t = transform();
    const Mat4 world = glm::translate(Mat4(1.f), t->Position()) * glm::mat4_cast(t->Rotation());
    return kFlipZ * glm::inverse(world);
}

float Camera::DrawnFieldOfView() const {
    const float aspect = Aspect();
    // The negated test also catches a NaN aspect, and the second test keeps zero out of the
    // division below.
    if (!(aspect < 1.f) || aspect <= 0.f) return _fieldOfView;
    // With 60 degrees and an aspect of 0.5, tan(30) / 0.5 is about 1.155, giving about 98 degrees
    // vertically and still 60 horizontally.
    return glm::degrees(2.f * std::atan(std::tan(glm::radians(_fieldOfView) * 0.5f) / aspect));
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(DrawnFieldOfView()), Aspect(), _nearClipPlane, _farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1.f);
    const Vec4 clip = ProjectionMatrix() * view;
    // A point in the camera's own plane has w = 0 and would divide by zero. Behind the camera w is
    // negative, so x and y come out mirrored; the negative z returned tells such points apart.
    const float w = clip.w != 0.f ? clip.w : math::kEpsilon;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x + 1.f) * 0.5f * static_cast<float>(Screen::Width()),
            (ndc.y + 1.f) * 0.5f * static_cast<float>(Screen::Height()), -view.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Ray ray = ScreenPointToRay(Vec2(screen));
    // The ray's direction has unit length along forward scaled up; walk so that depth equals screen.z.
    const Vec3 forward = transform()->Forward();
    // This is the cosine between ray and forward. At 0.5, a depth of 10 needs 20 units along the
    // ray.
    const float along = glm::dot(ray.direction, forward);
    return ray.origin + ray.direction * (screen.z / along);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    // Maps pixels to [-1, 1]: x = 600 on a width of 800 gives 0.5.
    const float ndcX = screen.x / static_cast<float>(Screen::Width()) * 2.f - 1.f;
    const float ndcY = screen.y / static_cast<float>(Screen::Height()) * 2.f - 1.f;
    const float tanHalf = std::tan(glm::radians(DrawnFieldOfView()) * 0.5f);
    const Vec3 local(ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.f);
    const Transform* t = transform();
    return Ray{t->Position(), glm::normalize(t->Rotation() * local)};
}

}  // namespace qv
