/*
 * Keeps one list of the occluders enabled now: an occluder adds itself on enable and takes itself
 * out on disable, and All() hands the list out for reading.
 */
#include "gameplay/camera/CameraOccluder.h"

#include <algorithm>

#include "engine/core/Reflection.h"

namespace qv {

namespace {
// Built on first use, so it exists whatever the order of static initialisation.
std::vector<CameraOccluder*>& Registry() {
    static std::vector<CameraOccluder*> all;
    return all;
}
}  // namespace

void CameraOccluder::Reflect(TypeBuilder<CameraOccluder>& b) {
    b.Field("_radius", &CameraOccluder::_radius);
    b.Field("_height", &CameraOccluder::_height);
}

const std::vector<CameraOccluder*>& CameraOccluder::All() {
    return Registry();
}

void CameraOccluder::OnEnable() {
    Registry().push_back(this);
}

void CameraOccluder::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

}  // namespace qv
