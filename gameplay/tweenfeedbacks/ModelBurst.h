#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class Transform;

// A handful of small models thrown out from a point and shrinking away where they land: chips from a
// hit tree or rock, coins from a sale, dust from a building popping up. The pieces are children made
// once, when the component is created, and reused round-robin, so a burst allocates nothing.
class ModelBurst : public Component {
  public:
    const char* TypeName() const override { return "ModelBurst"; }
    static void Reflect(TypeBuilder<ModelBurst>& b);

    // Throws `_count` pieces from `_origin` (in the object's space).
    void Play();
    int Pieces() const { return static_cast<int>(_pieces.size()); }
    // Pieces in flight or shrinking.
    int Showing() const;

    void OnCreate() override;

  private:
    float Next(float lo, float hi);

    std::string _model;
    Vec4 _color{1.f};
    int _count = 5;
    float _size = 0.25f;     // of the model, as a scale
    float _spread = 1.4f;    // how far from the origin they land, at most
    float _height = 0.8f;    // of the throw
    float _duration = 0.5f;  // of the flight
    float _shrink = 0.25f;   // after landing
    Vec3 _origin{0.f, 1.f, 0.f};
    std::vector<Ref<Transform>> _pieces;
    size_t _next = 0;
    uint32_t _seed = 2463534242u;
};

}  // namespace qv
