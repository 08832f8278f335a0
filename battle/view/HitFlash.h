#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace qv {

class MeshRenderer;
class ModelRenderer;

// Every blow the CharacterModel on this object takes shows: for _seconds of game time its meshes (not its
// health bar) light up in _color and its models take the _modelTint (a tint multiplies a model's own
// colours, so it reddens rather than lights), then all return to their own colours.
class HitFlash : public Component {
  public:
    const char* TypeName() const override { return "HitFlash"; }

    bool Flashing() const { return _left > 0.f; }

    void OnCreate() override;
    void OnUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<HitFlash>& b);
    void Hit();
    void Paint(bool lit);

    Vec4 _color{1.f, 0.95f, 0.85f, 1.f};
    Vec4 _modelTint{1.f, 0.35f, 0.3f, 1.f};
    float _seconds = 0.12f;

    std::vector<Ref<MeshRenderer>> _renderers;
    std::vector<Vec4> _colors;
    std::vector<Ref<ModelRenderer>> _models;
    std::vector<Vec4> _tints;
    float _left = 0.f;
};

}  // namespace qv
