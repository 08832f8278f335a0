#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/MathUtil.h"

struct ImDrawList;
struct ImFont;

namespace qv::render {

// A rectangle in screen pixels from the bottom-left corner, like the UI model's.
struct PixelRect {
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
    float sizePixels = 20.f;
    Vec4 color{1.f};
    float alignX = 0.f;   // 0 left, 0.5 centre, 1 right
    float alignY = 0.5f;  // 0 bottom, 0.5 middle, 1 top
    bool wrap = false;
};

// Draws UI shapes given in screen pixels (origin bottom-left) into an ImGui draw list, whose
// coordinates are window points from the top-left: the painter converts, so high-DPI screens line up.
class UiPainter {
  public:
    UiPainter(ImDrawList* list, ImFont* font, float screenHeightPixels, float pixelsPerPoint);

    // texture 0: a plain colour. UVs span the rectangle (v = 0 at its bottom).
    void Image(const PixelRect& rect, const Vec4& color, uint32_t texture = 0, const FillSpec& fill = {});
    void Frame(const PixelRect& rect, const Vec4& color, float thicknessPixels);
    void Text(const PixelRect& rect, std::string_view utf8, const TextStyle& style);
    // The pixel x of the caret placed after `bytes` bytes of a single-line text laid out like Text.
    float CaretX(const PixelRect& rect, std::string_view utf8, size_t bytes, const TextStyle& style) const;
    Vec2 MeasureText(std::string_view utf8, float sizePixels, float wrapWidthPixels = 0) const;
    void Line(const Vec2& from, const Vec2& to, const Vec4& color, float thicknessPixels);
    void Circle(const Vec2& centre, float radiusPixels, const Vec4& color);

    // Radial fills as a fan around the centre: the polygon of the swept sector, in pixels (at most 7
    // points; the first is the centre). Returns the point count, 0 when capacity is below 7.
    static int RadialFillPolygon(const PixelRect& rect, const FillSpec& fill, Vec2* out, int capacity);

  private:
    struct Point {
        float x, y;
    };
    Point ToPoints(const Vec2& pixel) const;
    std::string_view NextLine(const char*& s, const char* end, float size, float wrap) const;
    void Triangle(const Vec2& a, const Vec2& b, const Vec2& c, const PixelRect& uvRect, uint32_t color);
    void Quad(const PixelRect& rect, const PixelRect& uvRect, uint32_t color);

    ImDrawList* _list;
    ImFont* _font;
    float _height;
    float _scale;
};

}  // namespace qv::render
