#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/MathUtil.h"

struct ImDrawList;
struct ImFont;

namespace qv::render {

// An axis-aligned rectangle in the painter's local plane (y up).
struct PaintRect {
    Vec2 min{0.f};
    Vec2 max{0.f};
    Vec2 Size() const { return max - min; }
    Vec2 Centre() const { return 0.5f * (min + max); }
};

enum class FillKind { Full, Horizontal, Vertical, Radial };
// Where a fill starts: for horizontal fills left/right, vertical bottom/top, radial the side its sweep
// starts.
enum class FillOrigin { Bottom, Right, Top, Left };

struct FillSpec {
    FillKind kind = FillKind::Full;
    FillOrigin origin = FillOrigin::Left;
    float amount = 1.f;
    bool clockwise = true;
};

struct TextStyle {
    float size = 20.f;  // line height in local units
    Vec4 color{1.f};
    Vec2 align{0.f, 0.5f};  // fractions of the box: x 0 left .. 1 right, y 0 bottom .. 1 top
    bool wrap = false;
};

// Draws UI shapes into an ImGui draw list. Shapes are given in a local plane that a homogeneous
// transform maps to screen pixels from the bottom-left (for a screen canvas an affine map, for a world
// canvas or world text the camera's projection too); ImGui's coordinates are window points from the
// top-left, so the painter converts, and high-DPI screens line up. Text is laid out glyph by glyph in
// the local plane, so it turns, scales and foreshortens with its element.
class UiPainter {
  public:
    UiPainter(ImDrawList* list, ImFont* font, Vec2 screenPixels, float pixelsPerPoint);

    void SetTransform(const Mat4& localToPixels) { _toPixels = localToPixels; }
    const ImDrawList& List() const { return *_list; }
    // texture 0: a plain colour. UVs span the rectangle (v = 0 at its bottom).
    void Image(const PaintRect& rect, const Vec4& color, uint32_t texture = 0, const FillSpec& fill = {});
    void Text(const PaintRect& rect, std::string_view utf8, const TextStyle& style);
    // Local x of the caret after `bytes` bytes of a single-line text laid out like Text.
    float CaretX(const PaintRect& rect, std::string_view utf8, size_t bytes, const TextStyle& style) const;
    // Width and height of a text block in local units.
    Vec2 MeasureText(std::string_view utf8, float size, float wrapWidth = 0) const;
    // Restricts drawing to the screen box around a local rectangle until PopClip.
    void PushClip(const PaintRect& rect);
    void PopClip();

    // Maps a local point to screen pixels; false when it lies behind the camera.
    bool ToPixels(const Vec2& local, Vec2& pixels) const;

    // A radial fill as a fan around the centre: the polygon of the swept part of the rectangle (at
    // most 7 points; the first is the centre). Returns the point count, 0 when capacity is below 7.
    static int RadialFillPolygon(const PaintRect& rect, const FillSpec& fill, Vec2* out, int capacity);

  private:
    struct Point {
        float x, y;
    };
    bool ToPoints(const Vec2& local, Point& out) const;
    void Triangle(const Vec2& a, const Vec2& b, const Vec2& c, const PaintRect& uvRect, uint32_t color);
    void Quad(const PaintRect& rect, const PaintRect& uvRect, uint32_t color);
    std::string_view NextLine(const char*& s, const char* end, float wrapFontPixels) const;

    ImDrawList* _list;
    ImFont* _font;
    Vec2 _screen;
    float _scale;
    Mat4 _toPixels{1.f};
};

}  // namespace qv::render
