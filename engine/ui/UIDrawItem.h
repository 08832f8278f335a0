#pragma once

namespace qv {

class Canvas;
class UIElement;

// One element to draw, in draw order (later items cover earlier ones).
struct UIDrawItem {
    const Canvas* canvas = nullptr;
    const UIElement* element = nullptr;
    float groupAlpha = 1.f;  // product of the canvas group alphas above the element
    int order = 0;           // position in this pass
};

}  // namespace qv
