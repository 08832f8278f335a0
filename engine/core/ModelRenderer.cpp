/*
 * Registers the model path, tint and shadow flag as fields under their member names.
 */
#include "engine/core/ModelRenderer.h"

#include "engine/core/TypeRegistry.h"

namespace qv {

void ModelRenderer::Reflect(TypeBuilder<ModelRenderer>& b) {
    b.Field("_model", &ModelRenderer::_model);
    b.Field("_color", &ModelRenderer::_color);
    b.Field("_castShadows", &ModelRenderer::_castShadows);
}

}  // namespace qv
