#pragma once
#include <memory>
#include <string>

#include "engine/render/FrameStats.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlInput.h"
#include "engine/render/Window.h"

namespace qv {
class Engine;
}

namespace qv::render {

class SceneRenderer;
class DebugRenderer;
class ImGuiLayer;
class TextureCache;
class SceneCollector;
class UiRenderer;
class TuningOverlay;
class FrozenScene;
class PictureBuffer;
class UiSnapshot;
struct RenderFrame;

// The player's view of a running engine: the window, its events, the 3D pass and the UI drawn over it.
class GameView {
  public:
    GameView();
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    bool Open(const WindowSettings& settings, std::string* error);
    Window& GetWindow() { return _window; }
    // The 3D pass (its settings, the draw calls of the last frame); only after Open.
    SceneRenderer& Scene() { return *_scene; }
    // Folder that relative texture paths resolve against.
    void SetContentRoot(const std::string& root);

    // Handles the window's events: input goes to the engine's input state, minimise and focus loss
    // pause the application, closing asks the engine to quit, F3 turns debug drawing on and off. Sets the
    // engine's screen size to the window's pixels. False once the window was closed.
    bool PumpEvents(Engine& engine);
    bool Minimised() const { return _minimised; }
    // The page or window is out of sight (the web's hidden tab): paused like a minimised window. The
    // browser says so between frames and may never run another one, so the pause happens at once.
    void SetHidden(Engine& engine, bool hidden);
    // Draws the engine's scenes and UI into the back buffer; F2 in the frame's input turns the
    // frame-time readout on and off, F1 the tuning overlay (while it is open, the pointer and keys it
    // takes do not reach the game).
    void Render(Engine& engine);
    Image Capture() const;
    void Present();
    // The frame-time readout: the caller reports how long the engine's frame took; drawing and whole
    // frames are measured here.
    void RecordSimulation(double seconds) { _simulationSeconds = seconds; }
    const FrameStats& Stats() const { return _stats; }
    // 3D passes and UI passes drawn so far: while time stands still the kept pictures are shown instead.
    long SceneDraws() const { return _sceneDraws; }
    long UiDraws() const { return _uiDraws; }
    // Off: the scene is drawn every frame even while time stands still (to compare the two).
    void SetKeepFrozenPicture(bool keep) { _keepFrozen = keep; }
    bool ShowsStats() const { return _showStats; }
    UiRenderer& Ui() { return *_ui; }
    // Whether the UI's font has this character now (not its stand-in).
    bool ShowsCharacter(unsigned int c) const;
    void SetShowStats(bool show) { _showStats = show; }

  private:
    void OnWindowEvent(Engine& engine, int event);
    void UpdatePause(Engine& engine);
    void UpdateTextInput();
    void DrawStats();
    // True when time stands still and the scene's picture was kept in _picture.
    bool DrawScene(Engine& engine, bool& kept);
    void DrawUi(bool frozen, bool sceneKept);

    Window _window;
    SdlInput _input;
    std::unique_ptr<SceneRenderer> _scene;
    std::unique_ptr<DebugRenderer> _debug;
    std::unique_ptr<ImGuiLayer> _imgui;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<SceneCollector> _collector;
    std::unique_ptr<UiRenderer> _ui;
    std::unique_ptr<RenderFrame> _frame;
    std::unique_ptr<TuningOverlay> _tuning;
    std::unique_ptr<FrozenScene> _frozen;
    std::unique_ptr<PictureBuffer> _picture;   // the stopped scene
    std::unique_ptr<PictureBuffer> _composed;  // it with the UI over it
    std::unique_ptr<UiSnapshot> _uiKept;
    long _sceneDraws = 0;
    long _uiDraws = 0;
    bool _keepFrozen = true;
    bool _minimised = false;
    bool _hidden = false;
    bool _focused = true;
    bool _paused = false;
    bool _closed = false;
    FrameStats _stats;
    bool _showStats = false;
    double _simulationSeconds = 0;
    double _drawStart = -1;
    double _lastPresent = -1;
};

}  // namespace qv::render
