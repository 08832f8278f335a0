/*
 * Keeps local position, rotation and scale as the source of truth and derives world values by
 * walking up the parents. Setters store a local value and mark the subtree dirty; the world matrix
 * is rebuilt only when next read. World setters convert into the parent's space and end in the
 * local setters. Re-parenting also moves the object between the scene's root list and a parent's
 * child list, and passes on a change of activity.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace qv {

// The walk stops at a node that is already dirty, because everything below it is dirty too:
// reading a child's matrix cleans its ancestors first, so a clean node never sits under a dirty
// one.
void Transform::MarkDirty() {
    ++_version;
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    _localPosition = p;
    _dirty = false;  // force the walk: children may be clean
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    // Normalized because mat4_cast expects a unit quaternion; any other length would distort the
    // matrix.
    _localRotation = glm::normalize(q);
    _dirty = false;
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    _localScale = s;
    _dirty = false;
    MarkDirty();
}

const Mat4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        // Applied right to left: scale, rotate, translate. With scale 2, no rotation and position
        // (5,0,0), the local point (1,0,0) lands at (7,0,0).
        Mat4 local = glm::translate(Mat4(1.f), _localPosition) * glm::mat4_cast(_localRotation) *
                     glm::scale(Mat4(1.f), _localScale);
        _localToWorld = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _localToWorld;
}

Mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vec3 Transform::Position() const {
    if (!_parent) return _localPosition;
    // The fourth column of the matrix holds the translation.
    return Vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quat Transform::Rotation() const {
    // Built from quaternions instead of the matrix, so that scale in the chain cannot leak into
    // the rotation.
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const Quat& q) {
    // Solves parent * local = q for local.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::LossyScale() const {
    // Multiplies per axis and ignores rotation, so it is only approximate when a rotated child
    // sits under a non-uniform scale.
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(LocalToWorldMatrix() * Vec4(p, 1.f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(WorldToLocalMatrix() * Vec4(p, 1.f));
}

Vec3 Transform::TransformVector(const Vec3& v) const {
    // A w of 0 drops the translation but keeps the scale, unlike TransformDirection, which only
    // rotates.
    return Vec3(LocalToWorldMatrix() * Vec4(v, 0.f));
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    const Vec3 dir = worldPoint - Position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays as it
    // is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    const Quat r = math::FromEuler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes, on the right about the object's own.
        SetRotation(r * Rotation());
    } else {
        SetLocalRotation(_localRotation * r);
    }
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

// Removes this object from the list that holds it but leaves _parent set; SetParent overwrites it
// right after.
void Transform::DetachFromParent() {
    if (_parent) {
        std::erase(_parent->_children, this);
    } else if (Scene* scene = gameObject()->_scene) {
        std::erase(scene->_roots, gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refuses a parent from this object's own subtree, which would make a cycle and leave the
    // upward walks without an end.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(this))) return;
    // World values, activity and scene must be read before detaching, while the old parent chain
    // still stands.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    const bool wasActive = gameObject()->ActiveInHierarchy();
    Scene* scene = GetScene();

    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        // Only a root carries the scene pointer here; DetachFromParent relies on it to find the
        // root list.
        gameObject()->_scene = nullptr;
    } else {
        gameObject()->_scene = scene;
        if (scene) scene->_roots.push_back(gameObject());
    }
    if (worldPositionStays) {
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRot) : worldRot;
        const Vec3 ps = parent ? parent->LossyScale() : Vec3(1.f);
        // Divides by the size of the parent's scale and restores its sign: world 6 under parent -2
        // gives -3. The lower bound avoids division by zero; an axis where the parent's scale is 0
        // ends up 0.
        _localScale = worldScale / glm::max(glm::abs(ps), Vec3(math::kEpsilon)) * glm::sign(ps);
    }
    _dirty = false;
    MarkDirty();
    const bool nowActive =
        gameObject()->ActiveSelf() && (!parent || parent->gameObject()->ActiveInHierarchy());
    // Propagates only when the effective state flips, so moving between two active parents
    // triggers nothing.
    if (nowActive != wasActive) gameObject()->PropagateActivation(nowActive);
}

Scene* Transform::GetScene() const {
    return gameObject()->GetScene();
}

// Takes one path part per round and descends into the first child of that name;
// "Buttons/StartGame" needs two rounds. A part without a match ends the search with null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->_children) {
            if (c->gameObject()->Name() == part) {
                next = c;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // Still at the start means the path was empty, which also yields null.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// Counts the object as its own child; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    // An object without a parent searches an empty list and so reports 0.
    const auto& list = _parent ? _parent->_children : std::vector<Transform*>{};
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    std::erase(list, this);
    // The index counts positions after removal: moving A to 2 in A, B, C leaves B, C and appends
    // A. Negative or too large indexes mean the end.
    const size_t i = index < 0 ? list.size() : std::min(static_cast<size_t>(index), list.size());
    list.insert(list.begin() + static_cast<long>(i), this);
}

}  // namespace qv
