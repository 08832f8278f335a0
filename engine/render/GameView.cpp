#include "engine/render/Gl.h"

#include "engine/render/GameView.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/core/Content.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/DebugDrawList.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/render/DebugRenderer.h"
#include "engine/render/FrozenScene.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/PictureBuffer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TuningOverlay.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/UiSnapshot.h"
#include "engine/ui/UIEventSystem.h"

namespace qv::render {
namespace {

// While the overlay is open, what it is using (its window under the pointer, a field being typed in) is
// its own. The debug keys always reach the game.
bool TakenByOverlay(const SDL_Event& e, const TuningOverlay& overlay) {
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            return overlay.Covers(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return overlay.Covers(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        case SDL_MOUSEWHEEL:
            // ImGui works out its capture flags once per frame, so they describe the last frame
            // begun.
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode k = e.key.keysym.sym;
            return io.WantCaptureKeyboard && k != SDLK_F1 && k != SDLK_F2 && k != SDLK_F3;
        }
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

}  // namespace

GameView::GameView() = default;

GameView::~GameView() {
    // GL objects go before their context.
    _ui.reset();
    _picture.reset();
    _composed.reset();
    _collector.reset();
    _textures.reset();
    _debug.reset();
    _scene.reset();
    _imgui.reset();
    _window.Close();
}

bool GameView::Open(const WindowSettings& settings, std::string* error) {
    if (!_window.Open(settings, error)) return false;
    try {
        _scene = std::make_unique<SceneRenderer>();
        _debug = std::make_unique<DebugRenderer>();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        _window.Close();
        return false;
    }
    _imgui = std::make_unique<ImGuiLayer>();
    _imgui->Init(_window);
    _textures = std::make_unique<TextureCache>();
    _textures->SetContentRoot(Content::Root());
    _collector = std::make_unique<SceneCollector>(*_textures);
    _ui = std::make_unique<UiRenderer>(*_textures);
    _frame = std::make_unique<RenderFrame>();
    _tuning = std::make_unique<TuningOverlay>();
    _frozen = std::make_unique<FrozenScene>();
    _picture = std::make_unique<PictureBuffer>();
    _composed = std::make_unique<PictureBuffer>();
    _uiKept = std::make_unique<UiSnapshot>();
    Screen::SetSize(_window.PixelWidth(), _window.PixelHeight());
    return true;
}

void GameView::SetContentRoot(const std::string& root) {
    if (_textures) _textures->SetContentRoot(root);
}

bool GameView::PumpEvents(Engine& engine) {
    InputState& input = engine.Service<InputState>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // ImGui gets each event first, even those the game also uses, or its pointer and key state
        // would go stale.
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (_tuning && _tuning->Open() && TakenByOverlay(e, *_tuning)) continue;
        // Key repeat is ignored, or holding F3 would make the shapes flicker. The press still goes
        // on to the input below.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat)
            DebugDraw::SetEnabled(!DebugDraw::Enabled());
        if (_input.Handle(e, _window, input.Realtime())) continue;
        switch (e.type) {
            case SDL_QUIT:
                _closed = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) _closed = true;
                OnWindowEvent(engine, e.window.event);
                break;
            default:
                break;
        }
    }
    _window.UpdateSize();
    // A minimised window can report a size of zero; the last usable size is kept then.
    if (_window.PixelWidth() > 0 && _window.PixelHeight() > 0)
        Screen::SetSize(_window.PixelWidth(), _window.PixelHeight());
    if (_closed) engine.RequestQuit();
    return !_closed;
}

void GameView::OnWindowEvent(Engine& engine, int event) {
    switch (event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            _minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            _minimised = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _focused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            _focused = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            _window.UpdateSize();
            break;
        default:
            return;
    }
    UpdatePause(engine);
}

void GameView::SetHidden(Engine& engine, bool hidden) {
    _hidden = hidden;
    UpdatePause(engine);
}

void GameView::UpdatePause(Engine& engine) {
    // Losing focus while minimised adds no second notice, and restoring the window keeps the pause
    // until focus is back as well.
    const bool paused = _minimised || !_focused || _hidden;
    if (paused == _paused) return;
    _paused = paused;
    engine.NotifyPause(paused);
}

void GameView::Render(Engine& engine) {
    _drawStart = Time::SteadySeconds();
    // Read from the frame's input, so that a replayed script can turn it on too.
    if (Input::GetKeyDown(Key::F2)) _showStats = !_showStats;
    bool sceneKept = false;
    const bool frozen = DrawScene(engine, sceneKept);
    _imgui->BeginFrame();
    UiRenderer::Target target;
    target.list = ImGui::GetBackgroundDrawList();
    target.font = _imgui->Font();
    target.screenPixels = Vec2(_window.PixelWidth(), _window.PixelHeight());
    target.pixelsPerPoint = ImGui::GetIO().DisplayFramebufferScale.x;
    target.time = engine.GetClock().unscaledTime;
    _ui->Draw(target);
    _tuning->Draw(engine);
    if (_showStats) DrawStats();
    DrawUi(frozen, sceneKept);
    UpdateTextInput();
}

// While time stands still nothing in the scene moves, so the picture drawn once is shown again until
// what would be drawn changes. Debug shapes are drawn live.
bool GameView::DrawScene(Engine& engine, bool& kept) {
    const int width = _window.PixelWidth(), height = _window.PixelHeight();
    _collector->Collect(engine, *_frame);
    const DebugDrawList* shapes = DebugDraw::Enabled() ? engine.FindService<DebugDrawList>() : nullptr;
    const bool frozen = _keepFrozen && engine.GetClock().timeScale == 0.f && !shapes;
    kept = _frozen->Reuse(frozen, *_frame, width, height);
    if (!kept) {
        ++_sceneDraws;
        if (frozen) _picture->Begin(width, height);
        _scene->Draw(*_frame, width, height);
        if (frozen) _picture->End();
    }
    if (shapes) _debug->Draw(*shapes, _frame->projection * _frame->view);
    return frozen;
}

// Over a stopped scene, the UI is drawn into a picture of its own, which is shown again while neither
// the scene nor the UI changes (a pause menu nobody touches costs a copy a frame).
void GameView::DrawUi(bool frozen, bool sceneKept) {
    ImDrawData* data = _imgui->Finish();
    if (!frozen) {
        _uiKept->Forget();
        ++_uiDraws;
        _imgui->Draw(data);
        return;
    }
    const bool same = _uiKept->SameAsKept(*data);
    if (!sceneKept || !same) {
        ++_uiDraws;
        _composed->Begin(_window.PixelWidth(), _window.PixelHeight());
        _picture->CopyTo(*_composed);
        _composed->Begin(_window.PixelWidth(), _window.PixelHeight());
        _imgui->Draw(data);
        _composed->End();
    }
    _composed->Show();
}

// The system's text entry (an on-screen keyboard, an input method window) is on while a field has the
// focus, placed at its caret.
void GameView::UpdateTextInput() {
    const bool wanted = UIEventSystem::Get().Focused() != nullptr;
    // Compared with SDL's own state, so that start and stop are called on a change and not in each
    // frame.
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    Vec2 min, max;
    if (wanted && _ui->FocusedCaret(min, max) && _window.PixelWidth() > 0) {
        // SDL places it in window points from the top-left.
        const float sx = static_cast<float>(_window.PointWidth()) / static_cast<float>(_window.PixelWidth());
        const float sy =
            static_cast<float>(_window.PointHeight()) / static_cast<float>(_window.PixelHeight());
        // The caret comes in pixels with y up and SDL wants y down, so the top edge is measured
        // from the window's height. In a 1600 by 1200 pixel window of 800 by 600 points, a caret
        // from (100, 1000) to (102, 1040) lands at (50, 80), 1 wide and 20 high.
        SDL_Rect r{static_cast<int>(min.x * sx),
                   static_cast<int>((static_cast<float>(_window.PixelHeight()) - max.y) * sy),
                   std::max(1, static_cast<int>((max.x - min.x) * sx)),
                   std::max(1, static_cast<int>((max.y - min.y) * sy))};
        SDL_SetTextInputRect(&r);
    }
}

bool GameView::ShowsCharacter(unsigned int c) const {
    const ImFont* font = _imgui ? _imgui->Font() : nullptr;
    return font && c <= IM_UNICODE_CODEPOINT_MAX &&
           font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

Image GameView::Capture() const {
    return screenshot::ReadFramebuffer(_window.PixelWidth(), _window.PixelHeight());
}

void GameView::Present() {
    // A driver may draw after the call returns: with the readout on, wait for the picture, so that the
    // drawing time is the time to draw it.
    if (_showStats) glFinish();
    _window.Swap();
    const double now = Time::SteadySeconds();
    // The frame time runs from swap to swap, the drawing time from the start of Render. A negative
    // mark means unset, so a Present with no Render before it adds no sample.
    if (_lastPresent >= 0 && _drawStart >= 0)
        _stats.AddFrame(now - _lastPresent, _simulationSeconds, now - _drawStart);
    _lastPresent = now;
    _drawStart = -1;
}

// Top centre, over everything, on a dark band so that it reads over any scene.
void GameView::DrawStats() {
    std::string text = _stats.Text();
    // There is no average until the first window fills.
    if (text.empty()) text = "measuring...";
    ImDrawList* list = ImGui::GetForegroundDrawList();
    // The large width limit and the zero wrap width keep the text on one line at its full length.
    const ImVec2 size = _imgui->Font()->CalcTextSizeA(_imgui->Font()->FontSize, 1e6f, 0.f, text.c_str());
    const float width = ImGui::GetIO().DisplaySize.x;
    // A text 300 wide on a display 1000 wide starts at 350, and the band behind it spans 340 to
    // 660.
    const ImVec2 at((width - size.x) * 0.5f, 6.f);
    list->AddRectFilled(ImVec2(at.x - 10.f, at.y - 4.f), ImVec2(at.x + size.x + 10.f, at.y + size.y + 4.f),
                        IM_COL32(0, 0, 0, 170), 6.f);
    list->AddText(_imgui->Font(), _imgui->Font()->FontSize, at, IM_COL32(255, 255, 255, 255), text.c_str());
}

}  // namespace qv::render
