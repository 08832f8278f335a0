/*
 * Turns an object toward a weighted point each late update. Apply averages the usable sources,
 * builds a look rotation with the offset, blends it with the rest rotation and writes the result.
 * The setters only store values, so changes show at the next Apply; OnCreate checks the configured
 * ones.
 */
#include "engine/ui/LookAtConstraint.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/ConfigNumber.h"

namespace qv {

void ConstraintSource::Reflect(TypeBuilder<ConstraintSource>& b) {
    b.Field("sourceTransform", &ConstraintSource::sourceTransform);
    b.Field("weight", &ConstraintSource::weight);
}

void LookAtConstraint::Reflect(TypeBuilder<LookAtConstraint>& b) {
    b.Field("_sources", &LookAtConstraint::_sources);
    b.Field("_constraintActive", &LookAtConstraint::_constraintActive);
    b.Field("_weight", &LookAtConstraint::_weight);
    b.Field("_rotationAtRest", &LookAtConstraint::_rotationAtRest);
    b.Field("_rotationOffset", &LookAtConstraint::_rotationOffset);
}

void LookAtConstraint::SetWeight(float weight) {
    _weight = std::clamp(weight, 0.f, 1.f);
}

int LookAtConstraint::AddSource(const ConstraintSource& source) {
    _sources.push_back(source);
    return SourceCount() - 1;
}

// An index out of range is ignored; sources after the removed one move down by one index.
void LookAtConstraint::RemoveSource(int index) {
    if (index < 0 || index >= SourceCount()) return;
    _sources.erase(_sources.begin() + index);
}

void LookAtConstraint::SetSource(int index, const ConstraintSource& source) {
    // at() throws std::out_of_range for a bad index, negative ones included, as the cast makes
    // them huge.
    _sources.at(static_cast<size_t>(index)) = source;
}

void LookAtConstraint::Apply() {
    if (!_constraintActive) return;
    Vec3 sum(0.f);
    float total = 0.f;
    for (const ConstraintSource& s : _sources) {
        const Transform* t = s.sourceTransform.get();
        if (!t || s.weight <= 0.f) continue;
        sum += s.weight * t->Position();
        total += s.weight;
    }
    if (total <= 0.f) return;
    Transform* self = transform();
    // Weights need not add up to 1: weight 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3.
    const Vec3 direction = sum / total - self->Position();
    // Squared length: closer than 1e-6 units there is no usable direction to look along.
    if (glm::dot(direction, direction) < 1e-12f) return;
    // Multiplied on the right, the offset turns about the axes of the look rotation.
    const Quat look = math::LookRotation(direction) * math::FromEuler(_rotationOffset);
    const Quat rotation = _weight >= 1.f ? look : glm::slerp(math::FromEuler(_rotationAtRest), look, _weight);
    self->SetRotation(rotation);
}

void LookAtConstraint::OnLateUpdate() {
    Apply();
}

void LookAtConstraint::OnCreate() {
    if (!(_weight >= 0.f && _weight <= 1.f)) {
        Log::Error("look-at weight must lie in 0..1, got " + ui_detail::ConfigNumber(_weight) + "; clamped",
                   this);
        SetWeight(_weight);
    }
    for (ConstraintSource& s : _sources) {
        if (s.weight >= 0.f) continue;
        Log::Error("look-at source weight must not be negative, got " + ui_detail::ConfigNumber(s.weight) +
                       "; using 0",
                   this);
        s.weight = 0.f;
    }
}

}  // namespace qv
