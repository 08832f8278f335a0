#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace qv {

template <class T>
class TypeBuilder;

enum class PrimitiveShape { Cube, Sphere, Cylinder, Cone, Capsule, Plane };

// What to draw for its object: a unit primitive (sizes as the render module's primitives), a colour and
// an optional texture (a path inside the content root). Pure data; the renderer reads it.
class MeshRenderer : public Component {
  public:
    const char* TypeName() const override { return "MeshRenderer"; }
    static void Reflect(TypeBuilder<MeshRenderer>& b);

    PrimitiveShape Shape() const { return _shape; }
    void SetShape(PrimitiveShape s) { _shape = s; }
    Vec4 Color() const { return _color; }
    void SetColor(const Vec4& c) { _color = c; }
    const std::string& Texture() const { return _texture; }
    void SetTexture(std::string path) { _texture = std::move(path); }
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

  private:
    PrimitiveShape _shape = PrimitiveShape::Cube;
    Vec4 _color{1.f};
    std::string _texture;
    bool _castShadows = true;
};

}  // namespace qv
