/*
 * Registers the core components and the name-to-value tables of their enums, all from the
 * initializer of one function-local static.
 */
#include "engine/core/RegisterCoreTypes.h"

#include "engine/core/Camera.h"
#include "engine/core/FollowCamera.h"
#include "engine/core/Light.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/ModelRenderer.h"
#include "engine/core/Reflection.h"

namespace qv {

void RegisterCoreTypes() {
    // The language runs this initializer once, even if several threads call together: the others
    // wait until it ends. If a registration throws, the static stays uninitialized and the next
    // call starts again from Camera.
    static const bool registered = [] {
        RegisterComponent<Camera>();
        RegisterComponent<FollowCamera>();
        RegisterEnum<LightType>({{"Directional", LightType::Directional}});
        RegisterComponent<Light>();
        RegisterEnum<PrimitiveShape>({{"Cube", PrimitiveShape::Cube},
                                      {"Sphere", PrimitiveShape::Sphere},
                                      {"Cylinder", PrimitiveShape::Cylinder},
                                      {"Cone", PrimitiveShape::Cone},
                                      {"Capsule", PrimitiveShape::Capsule},
                                      {"Plane", PrimitiveShape::Plane}});
        RegisterComponent<MeshRenderer>();
        RegisterComponent<ModelRenderer>();
        return true;
    }();
    (void)registered;
}

}  // namespace qv
