#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace qv {

class RectTransform;
template <class T>
class TypeBuilder;

// A second placement of a HUD element for narrow screens (a phone held upright): while its canvas is
// narrower than _belowWidth canvas units, the element's RectTransform takes the anchors, pivot, size and
// position given here; on a wider canvas it has the ones it was authored with.
class NarrowScreenLayout : public Component {
  public:
    const char* TypeName() const override { return "NarrowScreenLayout"; }

    bool Narrow() const { return _narrow; }

    void OnStart() override;
    void OnLateUpdate() override;

  private:
    friend struct TypeAccess;
    static void Reflect(TypeBuilder<NarrowScreenLayout>& b);

    struct Placement {
        Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, sizeDelta{100.f}, position{0.f};
    };
    static Placement Read(const RectTransform& rect);
    static void Apply(RectTransform& rect, const Placement& p);
    void Update(bool narrow);

    float _belowWidth = 1000.f;
    Vec2 _anchorMin{0.f, 1.f};
    Vec2 _anchorMax{1.f, 1.f};
    Vec2 _pivot{0.5f, 1.f};
    Vec2 _sizeDelta{-24.f, 52.f};
    Vec2 _anchoredPosition{0.f, -72.f};

    Placement _wide;
    bool _started = false;
    bool _narrow = false;
};

}  // namespace qv
