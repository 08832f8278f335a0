#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/TextAlignment.h"

namespace qv {

template <class T>
class TypeBuilder;

// Text standing in the world at its transform (floating numbers, signs). It lies in the transform's
// local x-y plane and reads correctly for a viewer looking along the transform's forward (+z); with
// Billboard it turns to the camera instead. Size is the line height in world units (times the scale).
class WorldText final : public Component {
  public:
    static void Reflect(TypeBuilder<WorldText>& b);
    const char* TypeName() const override { return "WorldText"; }

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text) { _text.assign(text); }
    // The text in the language in use (StringTable).
    const std::string& DisplayText() const;
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    Vec4 Color() const { return _color; }
    void SetColor(Vec4 color) { _color = color; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    bool Billboard() const { return _billboard; }
    void SetBillboard(bool billboard) { _billboard = billboard; }
    // Left out of the drawing (the game keeps it from under its HUD); set again every frame by whoever
    // culls.
    bool Culled() const { return _culled; }
    void SetCulled(bool culled) { _culled = culled; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::string _text;
    float _fontSize = 0.5f;
    Vec4 _color{1.f};
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    bool _billboard = false;
    bool _culled = false;
};

}  // namespace qv
