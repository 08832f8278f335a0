#pragma once
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Event.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIDrawItem.h"

namespace qv {

class Canvas;
class UIElement;
class UIInputField;
class UIButton;
class UISelectable;
class WorldText;

// Routes the primary pointer and the keyboard to the UI, right after input is read: a press goes to the
// topmost control under the pointer (screen canvases by sort order, then hierarchy order; where no
// screen control is hit, the nearest world canvas along the main camera's ray), a release over the same
// button clicks it, sliders follow drags, and the focused input field takes typed text and editing
// keys. Also the renderer's view of the UI: draw order and world texts.
class UIEventSystem final : public EngineService {
  public:
    // Captures up to 64 bytes stay inside the callable: drawing allocates nothing.
    using DrawFn = InplaceFunction<void(const UIDrawItem&), 64>;
    using WorldTextFn = InplaceFunction<void(const WorldText&), 64>;

    // Routes input once InputState has read it; lays out again before drawing.
    static constexpr ServicePhase kPhases[] = {{FramePhase::Input, 100}, {FramePhase::Render, 0}};

    UIEventSystem();
    ~UIEventSystem() override;

    // The running engine's system (created on first use).
    static UIEventSystem& Get();

    void OnPhase(FramePhase phase) override;

    // Every button's click, whoever clicked it (the pointer or code): for what all buttons share, such
    // as their sound.
    Event<UIButton*> ButtonClicked;

    // Whether the pointer is over a raycast target now.
    bool IsPointerOverUI() const;
    // The topmost raycast target at a screen position, or null.
    UIElement* RaycastAt(Vec2 screen) const;
    // The raycast target of a world canvas at a screen position, seen through the main camera, or null.
    UIElement* RaycastWorld(Vec2 screen) const;
    UISelectable* Pressed() const;
    UIInputField* Focused() const;
    // Whether a text field had the keyboard in this frame: its keys (Escape ending the edit too) were
    // the field's, not the game's.
    bool KeyboardTaken() const { return _keyboardTaken; }
    // Moves the focus (null: none); the field losing it raises EndEdit.
    void SetFocus(UIInputField* field);

    // Lays out every canvas; done before input handling and before drawing.
    void UpdateLayout();
    // Every drawable element of every enabled canvas, back to front. Elements whose group alpha is 0 are
    // skipped.
    void ForEachDrawable(const DrawFn& fn) const;
    void ForEachWorldText(const WorldTextFn& fn) const;
    // Enabled root canvases in draw order.
    const std::vector<Canvas*>& Canvases() const;
    // Enabled world texts, culled ones too.
    const std::vector<WorldText*>& WorldTexts() const { return _worldTexts; }

    // Canvases and world texts announce themselves while enabled.
    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    void Add(WorldText* text);
    void Remove(WorldText* text);

  private:
    void SortCanvases() const;
    void HandlePointer();
    void HandleKeyboard();

    mutable std::vector<Canvas*> _canvases;
    std::vector<WorldText*> _worldTexts;
    Ref<UISelectable> _pressed;
    Ref<UIInputField> _focused;
    bool _keyboardTaken = false;
};

}  // namespace qv
