/*
 * Keeps one program-wide list of enabled lights in the order they were enabled; OnEnable and
 * OnDisable must stay paired, or Main could return a dangling pointer.
 */
#include "engine/core/Light.h"

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace qv {
namespace {

std::vector<Light*>& enabledLights() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

void Light::Reflect(TypeBuilder<Light>& b) {
    b.Field("_type", &Light::_type);
    b.Field("_color", &Light::_color);
    b.Field("_intensity", &Light::_intensity);
    b.Field("_ambient", &Light::_ambient);
}

Light* Light::Main() {
    return enabledLights().empty() ? nullptr : enabledLights().front();
}

void Light::OnEnable() {
    enabledLights().push_back(this);
}

void Light::OnDisable() {
    // Disabling and re-enabling a light moves it to the back, so Main may then return another one.
    std::erase(enabledLights(), this);
}

Vec3 Light::Direction() const {
    return transform()->Forward();
}

}  // namespace qv
