/*
 * Hands four private fields to the TypeBuilder as member pointers, each under its own string name.
 */
#include "engine/core/MeshRenderer.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& b) {
    b.Field("_shape", &MeshRenderer::_shape);
    b.Field("_color", &MeshRenderer::_color);
    b.Field("_texture", &MeshRenderer::_texture);
    b.Field("_castShadows", &MeshRenderer::_castShadows);
}

}  // namespace qv
