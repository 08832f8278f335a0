#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/GlTexture.h"

struct ImDrawList;
struct ImFont;

namespace qv {
class Camera;
class Component;
class UIImage;
class UIInputField;
class UISlider;
class UIText;
class WorldText;
struct UIDrawItem;
struct UITexture;
}  // namespace qv

namespace qv::render {

class TextureCache;
class UiPainter;

// Draws the UI model with ImGui draw lists: world canvases and world texts projected through the main
// camera first, then screen canvases on top, each canvas back to front. Elements are drawn from the
// model (images with fills, texts, sliders, input fields with their caret; buttons show through their
// image), never with ImGui widgets.
class UiRenderer {
  public:
    explicit UiRenderer(TextureCache& textures) : _textures(textures) {}
    ~UiRenderer();

    struct Target {
        ImDrawList* list = nullptr;
        ImFont* font = nullptr;
        Vec2 screenPixels{0.f};
        float pixelsPerPoint = 1.f;
        double time = 0;  // unscaled seconds, for the caret's blink
    };
    void Draw(const Target& target);

    // The focused input field's caret box in screen pixels (for the system's text input window).
    bool FocusedCaret(Vec2& min, Vec2& max) const;

    // What one element or world text painted: its object's path, whether it stands in the world, and
    // the box round its painting in points from the top-left of the screen.
    struct DrawnBox {
        std::string path;
        bool world = false;
        Vec2 min{0.f}, max{0.f};
    };
    // While set, each frame lists its boxes there (for checks of the layout: it allocates).
    void RecordBoxes(std::vector<DrawnBox>* into) { _boxes = into; }

  private:
    void DrawItem(UiPainter& painter, const UIDrawItem& item, bool world);
    void DrawElement(UiPainter& painter, const UIDrawItem& item, bool world);
    void DrawImage(UiPainter& p, const UIImage& image, float alpha);
    void DrawText(UiPainter& p, const UIText& text, float alpha);
    void DrawSlider(UiPainter& p, const UISlider& slider, float alpha);
    void DrawInputField(UiPainter& p, const UIInputField& field, float alpha);
    void DrawWorldText(UiPainter& p, const WorldText& text);
    uint32_t TextureOf(const UIImage& image);
    void Record(const ImDrawList& list, int firstVertex, const Component& drawn, bool world);

    struct RuntimeTexture {
        std::weak_ptr<const UITexture> source;
        GlTexture texture;
    };
    TextureCache& _textures;
    std::unordered_map<const UITexture*, RuntimeTexture> _runtime;
    std::vector<const WorldText*> _worldTexts;
    Mat4 _worldToPixels{1.f};  // world canvases and texts: the main camera's projection to pixels
    Mat4 _cameraRotation{1.f};
    Vec3 _cameraPosition{0.f};
    bool _hasCamera = false;
    double _time = 0;
    bool _caretValid = false;
    Vec2 _caretMin{0.f}, _caretMax{0.f};
    std::vector<DrawnBox>* _boxes = nullptr;
};

}  // namespace qv::render
