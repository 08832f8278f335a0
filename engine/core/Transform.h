/*
 * Declares the hierarchy node that stores a local placement and offers world-space views of it.
 * Local getters return stored fields, while world getters combine them with the parent chain on
 * each call or through a cached matrix. Changes must go through the setters, which invalidate that
 * cache for the subtree and raise the version that observers compare.
 */
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace qv {

class Scene;

// Position, rotation and scale in the hierarchy. Every GameObject has exactly one, created with it.
class Transform final : public Component {
  public:
    const char* TypeName() const override { return "Transform"; }

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& p);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& q);
    Vec3 LocalEulerAngles() const { return math::ToEuler(_localRotation); }
    // Angles are not stored: they are converted to a quaternion, so reading them back may give a
    // different but equivalent triple.
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::FromEuler(e)); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s);

    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(math::FromEuler(e)); }
    Vec3 LossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    // The axes come from rotation alone, so they keep unit length whatever the scale.
    Vec3 Right() const { return Rotation() * math::kRight; }
    Vec3 Up() const { return Rotation() * math::kUp; }
    Vec3 Forward() const { return Rotation() * math::kForward; }

    // The reference points at the cache, whose contents change when the matrix is next rebuilt;
    // copy it to keep an old value.
    const Mat4& LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    // Undoes rotation only; position and scale play no part.
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;

    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = math::kUp);
    void LookAt(const Transform& target, const Vec3& worldUp = math::kUp) {
        LookAt(target.Position(), worldUp);
    }
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void Translate(const Vec3& delta, bool worldSpace = false);

    Transform* Parent() const { return _parent; }
    // Re-parents; keeps the world position, rotation and scale when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // Throws std::out_of_range for a bad index, including a negative one, which the cast turns
    // into a huge number.
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    // A live view: SetParent and SetSiblingIndex change this list, so do not call them on its
    // members while iterating over it.
    const std::vector<Transform*>& Children() const { return _children; }
    // A direct child by name, or a slash path such as "Buttons/StartGame".
    Transform* Find(std::string_view path) const;
    Transform* Root();
    Scene* GetScene() const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Relies on SetSiblingIndex treating a negative index as the end.
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    // Counts changes of the world transform of this object or an ancestor; renderers and physics poll it.
    uint64_t Version() const { return _version; }

  private:
    friend class GameObject;
    void MarkDirty();
    void DetachFromParent();

    Vec3 _localPosition{0.f};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1.f};
    // Null for a root.
    Transform* _parent = nullptr;
    // In sibling order, which also decides which of two children with the same name Find returns.
    std::vector<Transform*> _children;
    // Meaningful only while _dirty is false; mutable so that const getters can refresh it.
    mutable Mat4 _localToWorld{1.f};
    mutable bool _dirty = true;
    // Rises even when a setter writes the value already held, so a new number means a possible
    // change, not a certain one.
    uint64_t _version = 0;
};

}  // namespace qv
