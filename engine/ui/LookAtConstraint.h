#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/ConstraintSource.h"

namespace qv {

template <class T>
class TypeBuilder;

// Keeps its object turned toward the weighted average of its sources' positions: its forward (+z)
// points there, world up as the up hint, then RotationOffset (Euler degrees) is applied. Sources with
// weight 0 or a destroyed transform are ignored; with none left the rotation stays. Weight blends from
// RotationAtRest (0) to the full look (1). Runs after the frame's updates while enabled and active.
class LookAtConstraint final : public Component {
  public:
    static void Reflect(TypeBuilder<LookAtConstraint>& b);
    const char* TypeName() const override { return "LookAtConstraint"; }

    bool ConstraintActive() const { return _constraintActive; }
    void SetConstraintActive(bool active) { _constraintActive = active; }
    float Weight() const { return _weight; }
    void SetWeight(float weight);
    Vec3 RotationAtRest() const { return _rotationAtRest; }
    void SetRotationAtRest(Vec3 euler) { _rotationAtRest = euler; }
    Vec3 RotationOffset() const { return _rotationOffset; }
    void SetRotationOffset(Vec3 euler) { _rotationOffset = euler; }

    int SourceCount() const { return static_cast<int>(_sources.size()); }
    // Returns the index of the new source.
    int AddSource(const ConstraintSource& source);
    void RemoveSource(int index);
    ConstraintSource GetSource(int index) const { return _sources.at(static_cast<size_t>(index)); }
    void SetSource(int index, const ConstraintSource& source);
    void SetSources(std::vector<ConstraintSource> sources) { _sources = std::move(sources); }

    // Turns the object now (when the constraint is active); the frame does it in its late update.
    void Apply();
    void OnLateUpdate() override;

    // Repairs a weight outside 0 to 1 and negative source weights from content, with an error.
    void OnCreate() override;

  private:
    std::vector<ConstraintSource> _sources;
    bool _constraintActive = true;
    float _weight = 1.f;
    Vec3 _rotationAtRest{0.f};
    Vec3 _rotationOffset{0.f};
};

}  // namespace qv
