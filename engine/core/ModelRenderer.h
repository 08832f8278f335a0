#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace qv {

template <class T>
class TypeBuilder;

// Draws a model file (binary glTF, a path inside the content root) at its object, tinted by a colour
// that multiplies the model's own. Pure data; the renderer reads it. Under an animator, the model's
// limbs move by their node names as the pose says (see the render module's SceneCollector).
class ModelRenderer : public Component {
  public:
    const char* TypeName() const override { return "ModelRenderer"; }
    static void Reflect(TypeBuilder<ModelRenderer>& b);

    const std::string& Model() const { return _model; }
    void SetModel(std::string path) { _model = std::move(path); }
    Vec4 Color() const { return _color; }
    void SetColor(const Vec4& c) { _color = c; }
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

  private:
    std::string _model;
    Vec4 _color{1.f};
    bool _castShadows = true;
};

}  // namespace qv
