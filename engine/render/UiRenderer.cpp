/*
 * Draws one frame of the UI by reading rectangles, colours and textures from the model and handing
 * them to one UiPainter. Draw updates the layout, refreshes the camera matrices and sends items
 * through DrawItem to DrawElement, which sets the painter's transform and picks the routine for
 * the element's kind. World texts take their own path through DrawWorldText. The caret box stored
 * while drawing a focused input field is what FocusedCaret later reports, so it describes the
 * latest Draw.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/WorldText.h"

namespace qv::render {
namespace {

// Unqualified FillOrigin is the painter's enum here, while qv::FillOrigin is the model's; matching
// them name by name keeps their numeric order from mattering.
FillSpec FillOf(const UIImage& image) {
    FillSpec f;
    f.amount = image.FillAmount();
    f.clockwise = image.FillClockwise();
    switch (image.Origin()) {
        case qv::FillOrigin::Bottom:
            f.origin = FillOrigin::Bottom;
            break;
        case qv::FillOrigin::Right:
            f.origin = FillOrigin::Right;
            break;
        case qv::FillOrigin::Top:
            f.origin = FillOrigin::Top;
            break;
        case qv::FillOrigin::Left:
            f.origin = FillOrigin::Left;
            break;
    }
    switch (image.Fill()) {
        case FillMethod::None:
            f.kind = FillKind::Full;
            break;
        case FillMethod::Horizontal:
            f.kind = FillKind::Horizontal;
            break;
        case FillMethod::Vertical:
            f.kind = FillKind::Vertical;
            break;
        case FillMethod::Radial360:
            f.kind = FillKind::Radial;
            break;
    }
    return f;
}

PaintRect ToPaint(const UIRect& r) {
    return {r.min, r.max};
}

Vec4 WithAlpha(Vec4 c, float alpha) {
    c.a *= alpha;
    return c;
}

// Clip space to pixels from the bottom-left.
Mat4 ClipToPixels(Vec2 screen) {
    // glm indexes columns first, so m[3] is the translation. It is multiplied by w and comes out
    // right after the painter's divide: at 1280 wide, x -1 becomes 0 and +1 becomes 1280.
    Mat4 m(1.f);
    m[0][0] = 0.5f * screen.x;
    m[1][1] = 0.5f * screen.y;
    m[3][0] = 0.5f * screen.x;
    m[3][1] = 0.5f * screen.y;
    return m;
}

}  // namespace

UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(const Target& target) {
    UIEventSystem& ui = UIEventSystem::Get();
    ui.UpdateLayout();
    // The map holds pictures only weakly, so entries whose picture is gone are dropped here.
    std::erase_if(_runtime, [](const auto& entry) { return entry.second.source.expired(); });
    _time = target.time;
    // Stays false unless a focused field is drawn below, so no stale caret is reported.
    _caretValid = false;
    _hasCamera = false;
    // Without a main camera the world part is skipped and screen canvases are still drawn.
    if (const Camera* camera = Camera::Main()) {
        _hasCamera = true;
        _worldToPixels =
            ClipToPixels(target.screenPixels) * camera->ProjectionMatrix() * camera->ViewMatrix();
        _cameraRotation = glm::mat4_cast(camera->transform()->Rotation());
        _cameraPosition = camera->transform()->Position();
    }
    UiPainter painter(target.list, target.font, target.screenPixels, target.pixelsPerPoint);
    if (_boxes) _boxes->clear();
    // The world first, so that screen canvases cover it.
    if (_hasCamera) {
        ui.ForEachDrawable([this, &painter](const UIDrawItem& item) {
            if (item.canvas->Mode() == RenderMode::WorldSpace) DrawItem(painter, item, true);
        });
        _worldTexts.clear();
        ui.ForEachWorldText([this](const WorldText& t) {
            if (t.IsActiveAndEnabled()) _worldTexts.push_back(&t);
        });
        // Far ones first.
        std::sort(_worldTexts.begin(), _worldTexts.end(), [this](const WorldText* a, const WorldText* b) {
            // Descending distance, so a text 3 units away is painted after, and over, one 12 units
            // away.
            return glm::distance(a->transform()->Position(), _cameraPosition) >
                   glm::distance(b->transform()->Position(), _cameraPosition);
        });
        for (const WorldText* t : _worldTexts) {
            const int first = target.list->VtxBuffer.Size;
            DrawWorldText(painter, *t);
            if (_boxes) Record(*target.list, first, *t, true);
        }
    }
    ui.ForEachDrawable([this, &painter](const UIDrawItem& item) {
        if (item.canvas->Mode() == RenderMode::ScreenSpace) DrawItem(painter, item, false);
    });
}

void UiRenderer::DrawItem(UiPainter& painter, const UIDrawItem& item, bool world) {
    const UIElement& e = *item.element;
    // Vertices from this index on belong to this element, which is how Record finds its box.
    const int first = painter.List().VtxBuffer.Size;
    DrawElement(painter, item, world);
    if (_boxes) Record(painter.List(), first, e, world);
}

void UiRenderer::Record(const ImDrawList& list, int firstVertex, const Component& drawn, bool world) {
    if (list.VtxBuffer.Size <= firstVertex) return;
    DrawnBox box;
    box.world = world;
    box.min = box.max = Vec2(list.VtxBuffer[firstVertex].pos.x, list.VtxBuffer[firstVertex].pos.y);
    for (int i = firstVertex + 1; i < list.VtxBuffer.Size; ++i) {
        const Vec2 p(list.VtxBuffer[i].pos.x, list.VtxBuffer[i].pos.y);
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    // Walks from the object up to the root, putting each name in front: Label, Panel/Label,
    // Canvas/Panel/Label.
    for (const Transform* t = drawn.transform(); t; t = t->Parent())
        box.path = t->gameObject()->Name() + (box.path.empty() ? "" : "/" + box.path);
    _boxes->push_back(std::move(box));
}

void UiRenderer::DrawElement(UiPainter& painter, const UIDrawItem& item, bool world) {
    const UIElement& e = *item.element;
    const Mat4 toWorld = RectTransform::ElementToWorld(*e.transform());
    // On a screen canvas the element's matrix already leads to pixels; a world canvas still needs
    // the camera.
    painter.SetTransform(world ? _worldToPixels * toWorld : toWorld);
    switch (e.Kind()) {
        case UIElementKind::Image:
            DrawImage(painter, static_cast<const UIImage&>(e), item.groupAlpha);
            break;
        case UIElementKind::Text:
            DrawText(painter, static_cast<const UIText&>(e), item.groupAlpha);
            break;
        case UIElementKind::Slider:
            DrawSlider(painter, static_cast<const UISlider&>(e), item.groupAlpha);
            break;
        case UIElementKind::InputField:
            DrawInputField(painter, static_cast<const UIInputField&>(e), item.groupAlpha);
            break;
        case UIElementKind::Button:
            break;  // shows through the image on its object
    }
}

void UiRenderer::DrawImage(UiPainter& p, const UIImage& image, float alpha) {
    p.Image(ToPaint(image.PictureLocalRect()), image.DrawColor(alpha), TextureOf(image), FillOf(image));
}

void UiRenderer::DrawText(UiPainter& p, const UIText& text, float alpha) {
    TextStyle style;
    style.size = text.FontSize();
    style.color = text.DrawColor(alpha);
    style.align = AlignmentFractions(text.Alignment());
    style.wrap = text.Wrap();
    p.Text(ToPaint(text.LocalRect()), text.DisplayText(), style);
}

void UiRenderer::DrawSlider(UiPainter& p, const UISlider& slider, float alpha) {
    const PaintRect track = ToPaint(slider.LocalRect());
    p.Image(track, slider.DrawColor(alpha));
    // The fill and the handle are drawn here only when the slider names no rect of its own for
    // them.
    if (!slider.FillRect()) p.Image(ToPaint(slider.FilledLocalRect()), WithAlpha(slider.FillColor(), alpha));
    if (!slider.HandleRect()) {
        const Vec2 size = track.Size();
        // A square 1.6 times the shorter side: a 200 by 20 track gets a handle of 32, which
        // overlaps the track's edges.
        const float side = std::min(size.x, size.y) * 1.6f;
        const Vec2 c = slider.HandleLocalPosition();
        p.Image({c - 0.5f * side, c + 0.5f * side}, WithAlpha(slider.HandleColor(), alpha));
    }
}

void UiRenderer::DrawInputField(UiPainter& p, const UIInputField& field, float alpha) {
    const PaintRect box = ToPaint(field.LocalRect());
    p.Image(box, field.DrawColor(alpha));
    const float pad = 0.3f * field.FontSize();
    const PaintRect inner{box.min + Vec2(pad, 0.f), box.max - Vec2(pad, 0.f)};
    const bool empty = field.Text().empty();
    TextStyle style;
    style.size = field.FontSize();
    style.align = AlignmentFractions(field.Alignment());
    style.color = WithAlpha(empty ? field.PlaceholderColor() : field.TextColor(), alpha);
    const std::string& shown = empty ? StringTable::Translate(field.Placeholder()) : field.Text();
    // A text longer than the box keeps its end (where one types) in view.
    if (field.IsFocused() && p.MeasureText(field.Text(), style.size).x > inner.Size().x) style.align.x = 1.f;
    // Clipping starts after the background and keeps overlong text and the caret inside the box.
    p.PushClip(box);
    p.Text(inner, shown, style);
    if (field.IsFocused()) {
        // An empty field measures an empty string, so the caret is not shifted by the
        // placeholder's width.
        const float x =
            empty ? p.CaretX(inner, "", 0, style) : p.CaretX(inner, field.Text(), field.CaretByte(), style);
        // Middle of the line as Text places it: in a box from 0 to 40, size 20, centred, 20 * 0.5
        // + 10 = 20.
        const float midY = inner.min.y + (inner.Size().y - style.size) * style.align.y + 0.5f * style.size;
        const float w = std::max(1.f, 0.08f * style.size);
        const PaintRect caret{{x, midY - 0.5f * style.size}, {x + w, midY + 0.5f * style.size}};
        // Shown for the first 0.6 of each second: at 7.3 it is visible, at 7.8 hidden.
        if (std::fmod(_time, 1.0) < 0.6) p.Image(caret, WithAlpha(field.TextColor(), alpha));
        // Stored outside the blink test, so the reported box stays put while the caret is hidden.
        _caretValid = p.ToPixels(caret.min, _caretMin) && p.ToPixels(caret.max, _caretMax);
    }
    p.PopClip();
}

void UiRenderer::DrawWorldText(UiPainter& p, const WorldText& text) {
    const Transform& t = *text.transform();
    // A billboard takes the camera's rotation, which keeps its plane parallel to the screen.
    const Mat4 rotation = text.Billboard() ? _cameraRotation : glm::mat4_cast(t.Rotation());
    const Mat4 model =
        glm::translate(Mat4(1.f), t.Position()) * rotation * glm::scale(Mat4(1.f), t.LossyScale());
    // Behind the camera: nothing to draw.
    const Vec4 centre = _worldToPixels * Vec4(t.Position(), 1.f);
    // Only the position is tested here; glyphs of a nearby text that reach behind the camera are
    // dropped one by one in the painter.
    if (centre.w <= 0.f) return;
    p.SetTransform(_worldToPixels * model);
    TextStyle style;
    style.size = text.FontSize();
    style.color = text.Color();
    style.align = AlignmentFractions(text.Alignment());
    // An empty box at the origin makes alignment relative to the object's position: x 0.5 starts
    // the line at minus half its width.
    p.Text({Vec2(0.f), Vec2(0.f)}, text.DisplayText(), style);
}

bool UiRenderer::FocusedCaret(Vec2& min, Vec2& max) const {
    if (!_caretValid) return false;
    // A turned element can swap the projected corners, so they are sorted again.
    min = glm::min(_caretMin, _caretMax);
    max = glm::max(_caretMin, _caretMax);
    return true;
}

uint32_t UiRenderer::TextureOf(const UIImage& image) {
    if (const auto& pixels = image.Texture()) {
        auto it = _runtime.find(pixels.get());
        // A freed picture's address may come back for a new one: the weak pointer tells them apart.
        if (it != _runtime.end() && it->second.source.lock() != pixels) {
            _runtime.erase(it);
            it = _runtime.end();
        }
        if (it == _runtime.end()) {
            // A bad size or too few bytes yields 0, which the painter draws as a plain colour; 64
            // by 32 needs 8192 bytes. The size_t casts keep the product from overflowing int.
            if (pixels->width <= 0 || pixels->height <= 0 ||
                pixels->rgba.size() <
                    static_cast<size_t>(pixels->width) * static_cast<size_t>(pixels->height) * 4)
                return 0;
            RuntimeTexture entry{pixels, GlTexture(pixels->width, pixels->height, pixels->rgba.data())};
            // Uploaded once per picture object, so other pixels need a new object to be seen.
            it = _runtime.emplace(pixels.get(), std::move(entry)).first;
        }
        return it->second.texture.Id();
    }
    const GlTexture* texture = _textures.Get(image.Sprite());
    return texture ? texture->Id() : 0;
}

}  // namespace qv::render
