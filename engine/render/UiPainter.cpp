/*
 * Turns rectangles, fills and text in a local plane into vertices of an ImGui draw list. Corners
 * go through ToPixels, which applies the current transform and the perspective divide, and then
 * ToPoints, which flips y and divides by the pixel density; a triangle or glyph with a corner that
 * fails there is dropped whole. The transform must be set before drawing. Image puts the list's
 * texture back when done, because Text relies on the font atlas being current.
 */
#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <imgui.h>
#include <imgui_internal.h>
#include <glm/gtc/constants.hpp>

#include "engine/render/ImGuiLayer.h"

namespace qv::render {
namespace {

ImU32 Pack(const Vec4& c) {
    auto byte = [](float v) { return static_cast<ImU32>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Where a ray from the centre of a box with half-extents `half` leaves it.
Vec2 OnBorder(const Vec2& centre, const Vec2& half, float angle) {
    // The nearer of the two sides the ray meets sets the distance. With half (2, 1) at 45 degrees,
    // x allows 2.83 and y 1.41, so the ray leaves through the top, (1, 1) from the centre. A
    // component near zero is skipped to avoid dividing by it; both cannot be that small.
    const Vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e30f;
    if (std::abs(d.x) > 1e-6f) t = std::min(t, half.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-6f) t = std::min(t, half.y / std::abs(d.y));
    return centre + d * t;
}

float StartAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Bottom:
            return -glm::half_pi<float>();
        case FillOrigin::Right:
            return 0.f;
        case FillOrigin::Top:
            return glm::half_pi<float>();
        case FillOrigin::Left:
            return glm::pi<float>();
    }
    return 0.f;
}

// Cuts away the part farthest from the origin. For x from 10 to 110 and an amount of 0.25, Right
// gives 85 to 110 and other origins 10 to 35. Full and Radial come back uncut.
PaintRect LinearFill(const PaintRect& r, const FillSpec& f) {
    const float a = std::clamp(f.amount, 0.f, 1.f);
    PaintRect out = r;
    const Vec2 size = r.Size();
    if (f.kind == FillKind::Horizontal) {
        if (f.origin == FillOrigin::Right) {
            out.min.x = r.max.x - size.x * a;
        } else {
            out.max.x = r.min.x + size.x * a;
        }
    } else if (f.kind == FillKind::Vertical) {
        if (f.origin == FillOrigin::Top) {
            out.min.y = r.max.y - size.y * a;
        } else {
            out.max.y = r.min.y + size.y * a;
        }
    }
    return out;
}

}  // namespace

UiPainter::UiPainter(ImDrawList* list, ImFont* font, Vec2 screenPixels, float pixelsPerPoint)
    : _list(list), _font(font), _screen(screenPixels), _scale(pixelsPerPoint > 0 ? pixelsPerPoint : 1.f) {}

bool UiPainter::ToPixels(const Vec2& local, Vec2& pixels) const {
    const Vec4 h = _toPixels * Vec4(local, 0.f, 1.f);
    // At or behind the eye w is zero or negative, and dividing would blow up or mirror the point.
    // An affine transform keeps w at 1.
    if (h.w <= 1e-5f) return false;
    pixels = Vec2(h.x, h.y) / h.w;
    return true;
}

bool UiPainter::ToPoints(const Vec2& local, Point& out) const {
    Vec2 p;
    if (!ToPixels(local, p)) return false;
    // With a scale of 2 and a screen 1000 pixels high, pixel y 200 becomes point y (1000 - 200) /
    // 2 = 400.
    out = {p.x / _scale, (_screen.y - p.y) / _scale};
    return true;
}

void UiPainter::Triangle(const Vec2& a, const Vec2& b, const Vec2& c, const PaintRect& uvRect,
                         uint32_t color) {
    Point p[3];
    // All corners are tested before reserving, since PrimReserve must be matched by exactly the
    // vertices and indices written.
    if (!ToPoints(a, p[0]) || !ToPoints(b, p[1]) || !ToPoints(c, p[2])) return;
    const Vec2 size = glm::max(uvRect.Size(), Vec2(1e-6f));
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    // With the font atlas current there is no picture to sample, so the vertices take the atlas's
    // white pixel and the colour comes out plain.
    const bool textured = _list->_CmdHeader.TextureId != ImGui::GetIO().Fonts->TexID;
    _list->PrimReserve(3, 3);
    const Vec2* local[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const Vec2 uv = (*local[i] - uvRect.min) / size;
        _list->PrimVtx(ImVec2(p[i].x, p[i].y), textured ? ImVec2(uv.x, uv.y) : white, color);
    }
}

void UiPainter::Quad(const PaintRect& r, const PaintRect& uvRect, uint32_t color) {
    Triangle(r.min, {r.max.x, r.min.y}, r.max, uvRect, color);
    Triangle(r.min, r.max, {r.min.x, r.max.y}, uvRect, color);
}

void UiPainter::Image(const PaintRect& rect, const Vec4& color, uint32_t texture, const FillSpec& fill) {
    if (color.a <= 0.f || (fill.kind != FillKind::Full && fill.amount <= 0.f)) return;
    const ImU32 packed = Pack(color);
    if (texture) _list->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    if (fill.kind == FillKind::Radial && fill.amount < 1.f) {
        Vec2 fan[7];
        const int n = RadialFillPolygon(rect, fill, fan, 7);
        for (int i = 1; i + 1 < n; ++i) Triangle(fan[0], fan[i], fan[i + 1], rect, packed);
    } else {
        // The uncut rectangle is passed for the UVs, so a partial fill crops the picture rather
        // than squeezing it.
        Quad(fill.kind == FillKind::Radial ? rect : LinearFill(rect, fill), rect, packed);
    }
    if (texture) _list->PopTextureID();
}

int UiPainter::RadialFillPolygon(const PaintRect& rect, const FillSpec& fill, Vec2* out, int capacity) {
    if (capacity < 7) return 0;
    const float amount = std::clamp(fill.amount, 0.f, 1.f);
    const Vec2 c = rect.Centre();
    const Vec2 half = 0.5f * rect.Size();
    const float start = StartAngle(fill.origin);
    const float direction = fill.clockwise ? -1.f : 1.f;
    const float sweep = glm::two_pi<float>() * amount;
    // The swept part of a rectangle is exact with the start, the corners passed and the end.
    float cornerAt[4];
    int corners = 0;
    for (const Vec2 s : {Vec2(1, 1), Vec2(-1, 1), Vec2(-1, -1), Vec2(1, -1)}) {
        const float angle = std::atan2(s.y * half.y, s.x * half.x);
        // How far along the sweep the corner lies. For a square filled clockwise from the top by
        // 0.25, the top-right corner lies at 45 of 90 degrees and is kept, the bottom-right at 135
        // is not; the polygon is centre, top middle, top-right corner, right middle.
        const float along = math::Repeat(direction * (angle - start), glm::two_pi<float>());
        if (along > 0.f && along < sweep) cornerAt[corners++] = along;
    }
    // Insertion sort of at most four values (std::sort here trips a false -Warray-bounds in g++ 12 -O2).
    for (int i = 1; i < corners; ++i)
        for (int j = i; j > 0 && cornerAt[j] < cornerAt[j - 1]; --j) std::swap(cornerAt[j], cornerAt[j - 1]);
    int n = 0;
    out[n++] = c;
    out[n++] = OnBorder(c, half, start);
    for (int i = 0; i < corners; ++i) out[n++] = OnBorder(c, half, start + direction * cornerAt[i]);
    out[n++] = OnBorder(c, half, start + direction * sweep);
    return n;
}

// The next line of a text from `s`: up to a line break or, when wrapping, the wrap point (in pixels of
// the font as loaded). Advances `s` past the break.
std::string_view UiPainter::NextLine(const char*& s, const char* end, float wrap) const {
    const char* stop = static_cast<const char*>(std::memchr(s, '\n', static_cast<size_t>(end - s)));
    const char* lineEnd = stop ? stop : end;
    if (wrap > 0) {
        const char* w = _font->CalcWordWrapPositionA(1.f, s, lineEnd, wrap);
        // A wrap point at `s` itself would consume nothing and leave the loops in Text running
        // forever, so the line then stays whole.
        if (w > s && w < lineEnd) lineEnd = w;
    }
    const std::string_view line(s, static_cast<size_t>(lineEnd - s));
    s = lineEnd;
    // Only one break character is swallowed, so two newlines in a row keep their empty line, while
    // a newline at the very end adds none.
    if (s < end && (*s == '\n' || *s == ' ')) ++s;
    return line;
}

Vec2 UiPainter::MeasureText(std::string_view text, float size, float wrapWidth) const {
    // Measured at the loaded size, then scaled: a 32-pixel font at size 16 has k = 0.5, so a wrap
    // width of 100 becomes 200 font pixels.
    const float k = size / _font->FontSize;
    const ImVec2 s = _font->CalcTextSizeA(_font->FontSize, 1e30f, wrapWidth > 0 ? wrapWidth / k : 0.f,
                                          text.data(), text.data() + text.size());
    return {s.x * k, s.y * k};
}

void UiPainter::Text(const PaintRect& rect, std::string_view text, const TextStyle& style) {
    if (text.empty() || style.color.a <= 0.f || style.size <= 0.f) return;
    const float k = style.size / _font->FontSize;  // local units per font pixel
    const float wrap = style.wrap ? rect.Size().x / k : 0.f;
    const char* end = text.data() + text.size();
    int lines = 0;
    // This pass only counts lines; it must wrap exactly as the drawing pass below does, or the
    // block would be misaligned.
    for (const char* s = text.data(); s < end; ++lines) NextLine(s, end, wrap);
    const float blockHeight = static_cast<float>(lines) * style.size;
    // Upper edge of the first line. Two lines of 20 centred in a box from 0 to 100 give 60 * 0.5 +
    // 40 = 70.
    float top = rect.min.y + (rect.Size().y - blockHeight) * style.align.y + blockHeight;
    const ImU32 color = Pack(style.color);
    for (const char* s = text.data(); s < end; top -= style.size) {
        const std::string_view line = NextLine(s, end, wrap);
        const char* b = line.data();
        const char* e = b + line.size();
        const float width = _font->CalcTextSizeA(_font->FontSize, 1e30f, 0.f, b, e).x * k;
        float x = rect.min.x + (rect.Size().x - width) * style.align.x;
        while (b < e) {
            unsigned int c = 0;
            b += ImTextCharFromUtf8(&c, b, e);
            if (c == 0) break;
            const ImFontGlyph* g = _font->FindGlyph(static_cast<ImWchar>(c));
            if (!g) continue;
            // FindGlyph hands back the fallback glyph for a character the font lacks, so getting
            // it for any other character means one is missing.
            if (g == _font->FallbackGlyph && c != _font->FallbackChar) ImGuiLayer::NoteMissing(c);
            if (g->Visible) {
                Point p[4];
                const Vec2 corners[4] = {{x + g->X0 * k, top - g->Y0 * k},
                                         {x + g->X1 * k, top - g->Y0 * k},
                                         {x + g->X1 * k, top - g->Y1 * k},
                                         {x + g->X0 * k, top - g->Y1 * k}};
                if (ToPoints(corners[0], p[0]) && ToPoints(corners[1], p[1]) && ToPoints(corners[2], p[2]) &&
                    ToPoints(corners[3], p[3])) {
                    _list->PrimReserve(6, 4);
                    _list->PrimQuadUV(ImVec2(p[0].x, p[0].y), ImVec2(p[1].x, p[1].y), ImVec2(p[2].x, p[2].y),
                                      ImVec2(p[3].x, p[3].y), ImVec2(g->U0, g->V0), ImVec2(g->U1, g->V0),
                                      ImVec2(g->U1, g->V1), ImVec2(g->U0, g->V1), color);
                }
            }
            x += g->AdvanceX * k;
        }
    }
}

float UiPainter::CaretX(const PaintRect& rect, std::string_view text, size_t bytes,
                        const TextStyle& style) const {
    const float k = style.size / _font->FontSize;
    const char* b = text.data();
    const float width = _font->CalcTextSizeA(_font->FontSize, 1e30f, 0.f, b, b + text.size()).x * k;
    const float before =
        _font->CalcTextSizeA(_font->FontSize, 1e30f, 0.f, b, b + std::min(bytes, text.size())).x * k;
    // Aligns the whole line as Text does: in a box from 0 to 200, a centred text 80 wide with 30
    // before the caret gives 60 + 30 = 90.
    return rect.min.x + (rect.Size().x - width) * style.align.x + before;
}

void UiPainter::PushClip(const PaintRect& rect) {
    Point lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec2 c : {rect.min, Vec2(rect.max.x, rect.min.y), rect.max, Vec2(rect.min.x, rect.max.y)}) {
        Point p;
        if (!ToPoints(c, p)) continue;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // With all corners behind the camera the max calls leave an empty box, so nothing shows. A
    // clip is pushed in any case, which keeps PopClip paired.
    _list->PushClipRect(ImVec2(lo.x, lo.y), ImVec2(std::max(lo.x, hi.x), std::max(lo.y, hi.y)), true);
}

void UiPainter::PopClip() {
    _list->PopClipRect();
}

}  // namespace qv::render
