#include <epoxy/gl.h>

#include "engine/render/GameView.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextureCache.h"

namespace qv::render {

GameView::GameView() = default;

GameView::~GameView() {
    // GL objects go before their context.
    _collector.reset();
    _textures.reset();
    _scene.reset();
    _imgui.reset();
    _window.Close();
}

bool GameView::Open(const WindowSettings& settings, std::string* error) {
    if (!_window.Open(settings, error)) return false;
    try {
        _scene = std::make_unique<SceneRenderer>();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        _window.Close();
        return false;
    }
    _imgui = std::make_unique<ImGuiLayer>();
    _imgui->Init(_window);
    _textures = std::make_unique<TextureCache>();
    _collector = std::make_unique<SceneCollector>(*_textures);
    _frame = std::make_unique<RenderFrame>();
    Screen::SetSize(_window.PixelWidth(), _window.PixelHeight());
    return true;
}

void GameView::SetContentRoot(const std::string& root) {
    if (_textures) _textures->SetContentRoot(root);
}

bool GameView::PumpEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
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

void GameView::UpdatePause(Engine& engine) {
    const bool paused = _minimised || !_focused;
    if (paused == _paused) return;
    _paused = paused;
    engine.NotifyPause(paused);
}

void GameView::Render(Engine& engine) {
    _collector->Collect(engine, *_frame);
    _scene->Draw(*_frame, _window.PixelWidth(), _window.PixelHeight());
    _imgui->BeginFrame();
    _imgui->EndFrame();
}

Image GameView::Capture() const {
    return screenshot::ReadFramebuffer(_window.PixelWidth(), _window.PixelHeight());
}

void GameView::Present() {
    _window.Swap();
}

}  // namespace qv::render
