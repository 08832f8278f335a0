#include "apps/quorvia/BrowserRun.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "apps/quorvia/GameSession.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/GameView.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIText.h"

// The page's hooks (web/shell.html).
EM_JS(void, qv_page_started, (), {
    if (Module.onGameStarted) Module.onGameStarted();
});
EM_JS(int, qv_page_had_gesture, (), { return Module.qvUserGesture ? 1 : 0; });
EM_JS(void, qv_page_stopped, (const char* error), {
    if (Module.onGameStopped) Module.onGameStopped(UTF8ToString(error));
});

namespace qv::app {
namespace {

// The longest frame the game is given: a page that was frozen for a while goes on where it stopped.
constexpr double kMaxFrameSeconds = 1.0 / 3.0;
// How many frames of the first level show before the sound opens and makes its music (a long step).
constexpr unsigned long long kSoundAfterLevelFrames = 20;
// Animation frames come a little early or late: a frame at the target rate is not skipped for that.
constexpr double kPaceSlackMs = 2.0;

struct BrowserGame {
    AppOptions options;
    std::unique_ptr<GameSession> session;
    render::GameView view;
    double lastFrameMs = 0;
    bool stopped = false;
    // Measured for the page (benchmarks): when the first frame of a level was drawn, and the time the
    // frames in levels took on the main thread (game and drawing calls; the browser draws after them).
    double firstLevelFrameMs = -1;
    double levelFrameMs = 0;
    unsigned long long levelFrames = 0;
    std::string reply;                                // what the page last asked for
    std::vector<render::UiRenderer::DrawnBox> boxes;  // what the UI drew, once the page asks
};

BrowserGame* g_game = nullptr;

// The canvas's size on the page, in CSS pixels: the window the game opens (SDL makes the drawing buffer
// that many device pixels).
void CanvasSize(int& width, int& height) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    width = std::max(64, static_cast<int>(w));
    height = std::max(64, static_cast<int>(h));
}

void Stop(BrowserGame& g) {
    if (g.stopped) return;
    g.stopped = true;
    emscripten_cancel_main_loop();
    g.session->Quit();
    const std::string& error = g.session->LoadError();
    qv_page_stopped(error.c_str());
}

void Frame() {
    BrowserGame& g = *g_game;
    if (g.stopped) return;
    Engine& engine = g.session->GetEngine();
    if (!g.session->KeepRunning() || !g.view.PumpEvents(engine)) {
        Stop(g);
        return;
    }
    const double now = emscripten_get_now();
    float delta = g.options.fixedDt;
    if (!g.options.fixedDtGiven) {
        const int target = Application::TargetFrameRate();
        if (target > 0 && g.lastFrameMs > 0 && now - g.lastFrameMs < 1000.0 / target - kPaceSlackMs) return;
        const double seconds = g.lastFrameMs > 0 ? (now - g.lastFrameMs) / 1000.0 : 1.0 / 60.0;
        delta = static_cast<float>(std::min(seconds, kMaxFrameSeconds));
    }
    g.lastFrameMs = now;
    engine.Frame(delta);
    g.view.Render(engine);
    g.view.Present();
    const Scene* scene = engine.Scenes().GetActiveScene();
    if (scene && scene->BuildIndex() >= 1) {
        const double end = emscripten_get_now();
        if (g.firstLevelFrameMs < 0) g.firstLevelFrameMs = end;
        g.levelFrameMs += end - now;
        if (++g.levelFrames == kSoundAfterLevelFrames) AudioService::Get().OpenDevice();
    }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (g_game && !g_game->stopped) g_game->view.SetHidden(g_game->session->GetEngine(), event->hidden);
    return EM_FALSE;
}

const char* OnLeave(int, const void*, void*) {
    if (g_game) Stop(*g_game);
    return nullptr;  // no "leave this page?" question
}

}  // namespace

int RunInBrowser(const AppOptions& options) {
    g_game = new BrowserGame;  // lives as long as the page
    BrowserGame& g = *g_game;
    g.options = options;
    try {
        g.session = std::make_unique<GameSession>(options);
    } catch (const std::exception& e) {
        qv_page_stopped(e.what());  // the player sees why, not a loading screen that never ends
        throw;
    }
    Application::SetHeadless(false);
    render::WindowSettings settings;
    CanvasSize(settings.width, settings.height);
    std::string error;
    if (!g.view.Open(settings, &error)) {
        std::fprintf(stderr, "quorvia: cannot start the game's view: %s\n", error.c_str());
        return 1;
    }
    if (!options.contentDir.empty()) g.view.SetContentRoot(options.contentDir);
    // The sound opens (and its music is made) once the first level shows, not while it loads; or at the
    // player's first touch if that comes earlier (web/pre.js calls qv_web_sound_on). The browser lets it
    // be heard only after a touch anyway.
    if (qv_page_had_gesture()) AudioService::Get().OpenDevice();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    emscripten_set_beforeunload_callback(nullptr, &OnLeave);
    qv_page_started();
    emscripten_set_main_loop(&Frame, 0, 0);
    return 0;
}

}  // namespace qv::app

// What the page may ask the running game (its loading bar, tests).
extern "C" {

// JSON: frames and time played, the active scene and its build index, whether the game stopped or is
// paused, when the first frame of a level was drawn (the page's clock, ms), the main thread's time in
// the frames of levels, and the screen's size in pixels.
EMSCRIPTEN_KEEPALIVE const char* qv_web_status() {
    using namespace qv;
    if (!app::g_game) return "{}";
    app::BrowserGame& g = *app::g_game;
    Engine& engine = g.session->GetEngine();
    const Scene* scene = engine.Scenes().GetActiveScene();
    char text[512];
    std::snprintf(text, sizeof text,
                  R"({"frames":%llu,"time":%.3f,"scene":"%s","buildIndex":%d,"stopped":%s,"paused":%s,)"
                  R"("firstLevelFrameMs":%.1f,"levelFrames":%llu,"levelFrameMs":%.3f,"screen":[%d,%d]})",
                  static_cast<unsigned long long>(engine.GetClock().frameCount), engine.GetClock().time,
                  scene ? scene->Name().c_str() : "", scene ? scene->BuildIndex() : -1,
                  g.stopped ? "true" : "false", engine.Paused() ? "true" : "false", g.firstLevelFrameMs,
                  g.levelFrames, g.levelFrameMs, Screen::Width(), Screen::Height());
    g.reply = text;
    return g.reply.c_str();
}

// The text of the UI text or input field on the object at this path ("Money Counter/Amount"); empty when none
// is there.
EMSCRIPTEN_KEEPALIVE const char* qv_web_ui_text(const char* path) {
    using namespace qv;
    if (!app::g_game || app::g_game->stopped) return "";
    GameObject* object = GameObject::Find(path);
    const UIText* label = object ? object->GetComponent<UIText>() : nullptr;
    const UIInputField* field = object ? object->GetComponent<UIInputField>() : nullptr;
    app::g_game->reply = label ? label->Text() : field ? field->Text() : "";
    return app::g_game->reply.c_str();
}

// The world position of the object at this path, as JSON [x, y, z]; "null" when none is there.
EMSCRIPTEN_KEEPALIVE const char* qv_web_position(const char* path) {
    using namespace qv;
    if (!app::g_game || app::g_game->stopped) return "null";
    GameObject* object = GameObject::Find(path);
    if (!object) return "null";
    const Vec3 p = object->transform()->Position();
    char text[96];
    std::snprintf(text, sizeof text, "[%.3f,%.3f,%.3f]", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    app::g_game->reply = text;
    return app::g_game->reply.c_str();
}

// Sends the navigation agent on the object at this path to a point: 1 when it has a way there.
EMSCRIPTEN_KEEPALIVE int qv_web_send_agent(const char* path, float x, float y, float z) {
    using namespace qv;
    if (!app::g_game || app::g_game->stopped) return 0;
    GameObject* object = GameObject::Find(path);
    NavMeshAgent* agent = object ? object->GetComponent<NavMeshAgent>() : nullptr;
    return agent && agent->SetDestination(Vec3(x, y, z)) ? 1 : 0;
}

// The player touched the page: sound may play now.
EMSCRIPTEN_KEEPALIVE void qv_web_sound_on() {
    if (qv::app::g_game && !qv::app::g_game->stopped) qv::AudioService::Get().OpenDevice();
}

// Whether the UI's font shows this character (a fetched full font included).
EMSCRIPTEN_KEEPALIVE int qv_web_shows_character(unsigned int c) {
    return qv::app::g_game && !qv::app::g_game->stopped && qv::app::g_game->view.ShowsCharacter(c) ? 1 : 0;
}

// JSON: the screen in points and what the UI drew in the last frame, element by element, each with its
// object's path, whether it stands in the world, and its box [left, top, right, bottom] in points. The
// first call starts the recording (its answer is empty): ask again after a frame.
EMSCRIPTEN_KEEPALIVE const char* qv_web_ui_boxes() {
    using namespace qv;
    if (!app::g_game || app::g_game->stopped) return "{}";
    app::BrowserGame& g = *app::g_game;
    g.view.Ui().RecordBoxes(&g.boxes);
    std::string& out = g.reply;
    char number[160];
    int width = 0, height = 0;
    app::CanvasSize(width, height);
    std::snprintf(number, sizeof number, R"({"screen":[%d,%d],"boxes":[)", width, height);
    out = number;
    for (const render::UiRenderer::DrawnBox& b : g.boxes) {
        if (out.back() == '}') out += ',';
        out += R"({"path":")";
        for (const char c : b.path) {
            if (c == '"' || c == '\\') out += '\\';
            if (static_cast<unsigned char>(c) >= 0x20) out += c;
        }
        std::snprintf(number, sizeof number, R"(","world":%s,"box":[%.1f,%.1f,%.1f,%.1f]})",
                      b.world ? "true" : "false", static_cast<double>(b.min.x), static_cast<double>(b.min.y),
                      static_cast<double>(b.max.x), static_cast<double>(b.max.y));
        out += number;
    }
    out += "]}";
    return out.c_str();
}
}
