#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <imgui.h>
#include <glm/gtc/constants.hpp>

namespace qv::render {
namespace {

ImU32 Pack(const Vec4& c) {
    auto byte = [](float v) { return static_cast<ImU32>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Where a ray from the centre of a box with half-extents `half` leaves it.
Vec2 OnBorder(const Vec2& centre, const Vec2& half, float angle) {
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

PixelRect LinearFill(const PixelRect& r, const FillSpec& f) {
    const float a = std::clamp(f.amount, 0.f, 1.f);
    PixelRect out = r;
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

UiPainter::UiPainter(ImDrawList* list, ImFont* font, float screenHeightPixels, float pixelsPerPoint)
    : _list(list),
      _font(font),
      _height(screenHeightPixels),
      _scale(pixelsPerPoint > 0 ? pixelsPerPoint : 1.f) {}

UiPainter::Point UiPainter::ToPoints(const Vec2& p) const {
    return {p.x / _scale, (_height - p.y) / _scale};
}

void UiPainter::Triangle(const Vec2& a, const Vec2& b, const Vec2& c, const PixelRect& uvRect,
                         uint32_t color) {
    const Vec2 size = glm::max(uvRect.Size(), Vec2(1e-6f));
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    const bool textured = _list->_CmdHeader.TextureId != ImGui::GetIO().Fonts->TexID;
    _list->PrimReserve(3, 3);
    for (const Vec2* v : {&a, &b, &c}) {
        const Point p = ToPoints(*v);
        const Vec2 uv = (*v - uvRect.min) / size;
        _list->PrimVtx(ImVec2(p.x, p.y), textured ? ImVec2(uv.x, uv.y) : white, color);
    }
}

void UiPainter::Quad(const PixelRect& r, const PixelRect& uvRect, uint32_t color) {
    Triangle(r.min, {r.max.x, r.min.y}, r.max, uvRect, color);
    Triangle(r.min, r.max, {r.min.x, r.max.y}, uvRect, color);
}

void UiPainter::Image(const PixelRect& rect, const Vec4& color, uint32_t texture, const FillSpec& fill) {
    if (color.a <= 0.f || fill.amount <= 0.f) return;
    const ImU32 packed = Pack(color);
    if (texture) _list->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
    if (fill.kind == FillKind::Radial && fill.amount < 1.f) {
        Vec2 fan[7];
        const int n = RadialFillPolygon(rect, fill, fan, 7);
        for (int i = 1; i + 1 < n; ++i) Triangle(fan[0], fan[i], fan[i + 1], rect, packed);
    } else {
        const PixelRect filled = fill.kind == FillKind::Radial ? rect : LinearFill(rect, fill);
        Quad(filled, rect, packed);
    }
    if (texture) _list->PopTextureID();
}

int UiPainter::RadialFillPolygon(const PixelRect& rect, const FillSpec& fill, Vec2* out, int capacity) {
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
        const float along = math::Repeat(direction * (angle - start), glm::two_pi<float>());
        if (along > 0.f && along < sweep) cornerAt[corners++] = along;
    }
    std::sort(cornerAt, cornerAt + corners);
    int n = 0;
    out[n++] = c;
    out[n++] = OnBorder(c, half, start);
    for (int i = 0; i < corners; ++i) out[n++] = OnBorder(c, half, start + direction * cornerAt[i]);
    out[n++] = OnBorder(c, half, start + direction * sweep);
    return n;
}

void UiPainter::Frame(const PixelRect& r, const Vec4& color, float thickness) {
    const Point a = ToPoints({r.min.x, r.max.y});
    const Point b = ToPoints({r.max.x, r.min.y});
    _list->AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Pack(color), 0.f, 0, thickness / _scale);
}

void UiPainter::Line(const Vec2& from, const Vec2& to, const Vec4& color, float thickness) {
    const Point a = ToPoints(from);
    const Point b = ToPoints(to);
    _list->AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Pack(color), thickness / _scale);
}

void UiPainter::Circle(const Vec2& centre, float radius, const Vec4& color) {
    const Point p = ToPoints(centre);
    _list->AddCircleFilled(ImVec2(p.x, p.y), radius / _scale, Pack(color), 32);
}

Vec2 UiPainter::MeasureText(std::string_view text, float sizePixels, float wrapWidth) const {
    const ImVec2 s = _font->CalcTextSizeA(sizePixels / _scale, 1e30f, wrapWidth / _scale, text.data(),
                                          text.data() + text.size());
    return {s.x * _scale, s.y * _scale};
}

// The next line of a text from `s`: up to a line break or, when wrapping, the wrap point. Advances `s`
// past the break.
std::string_view UiPainter::NextLine(const char*& s, const char* end, float size, float wrap) const {
    const char* stop = static_cast<const char*>(std::memchr(s, '\n', static_cast<size_t>(end - s)));
    const char* lineEnd = stop ? stop : end;
    if (wrap > 0) {
        const char* w = _font->CalcWordWrapPositionA(size / _font->FontSize, s, lineEnd, wrap);
        if (w > s && w < lineEnd) lineEnd = w;
    }
    const std::string_view line(s, static_cast<size_t>(lineEnd - s));
    s = lineEnd;
    if (s < end && (*s == '\n' || *s == ' ')) ++s;
    return line;
}

void UiPainter::Text(const PixelRect& rect, std::string_view text, const TextStyle& style) {
    if (text.empty() || style.color.a <= 0.f) return;
    const float size = style.sizePixels / _scale;  // ImGui's line advance equals the font size
    const float wrap = style.wrap ? rect.Size().x / _scale : 0.f;
    const char* end = text.data() + text.size();
    int lines = 0;
    for (const char* s = text.data(); s < end; ++lines) NextLine(s, end, size, wrap);
    const float lineHeight = size * _scale;
    const float blockHeight = static_cast<float>(lines) * lineHeight;
    float top = rect.min.y + (rect.Size().y - blockHeight) * style.alignY + blockHeight;
    const ImU32 color = Pack(style.color);
    for (const char* s = text.data(); s < end; top -= lineHeight) {
        const std::string_view line = NextLine(s, end, size, wrap);
        const char* b = line.data();
        const char* e = b + line.size();
        const float width = _font->CalcTextSizeA(size, 1e30f, 0.f, b, e).x * _scale;
        const Point p = ToPoints({rect.min.x + (rect.Size().x - width) * style.alignX, top});
        _list->AddText(_font, size, ImVec2(std::round(p.x), std::round(p.y)), color, b, e);
    }
}

float UiPainter::CaretX(const PixelRect& rect, std::string_view text, size_t bytes,
                        const TextStyle& style) const {
    const float size = style.sizePixels / _scale;
    const float width =
        _font->CalcTextSizeA(size, 1e30f, 0.f, text.data(), text.data() + text.size()).x * _scale;
    const float before =
        _font->CalcTextSizeA(size, 1e30f, 0.f, text.data(), text.data() + std::min(bytes, text.size())).x *
        _scale;
    return rect.min.x + (rect.Size().x - width) * style.alignX + before;
}

}  // namespace qv::render
