/*
 * Runs the game in-process for a test and drives it frame by frame with a fixed delta. The
 * constructor settles the data folder and starts the session; input calls then queue events on one
 * shared script, stamped with its current time, and the stepping calls run the frames that play
 * them. Press, DragTo and Release run no frame themselves, so the caller has to step before their
 * effect shows.
 */
#include "tests/scenarios/Scenario.h"

#include <unistd.h>

#include <atomic>

#include "apps/quorvia/GameSession.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "gameplay/data/SaveManager.h"

namespace qv::test {
namespace fs = std::filesystem;

struct Scenario::Session {
    std::unique_ptr<app::GameSession> game;
    ScriptedInput* pointer = nullptr;  // owned by the engine's input state
};

static std::string freshDataDir() {
    static std::atomic<int> counter{0};
    const fs::path dir = fs::temp_directory_path() /
                         ("qv-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A folder left by an earlier process with the same id would otherwise bring its old saves
    // into this run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

Scenario::Scenario() : Scenario(Options{}) {}

Scenario::Scenario(Options options) : _options(std::move(options)) {
    _dataDir = _options.dataDir;
    // A folder passed in is not owned and stays on disk, so a second Scenario can start from the
    // first one's saves.
    if (_dataDir.empty()) {
        _dataDir = freshDataDir();
        _ownsDataDir = true;
    }
    Start();
}

Scenario::~Scenario() {
    // The order matters: the game quits while it still exists, so that its save is written, and
    // the folder goes only after the session that uses it.
    Quit();
    _session.reset();
    if (_ownsDataDir) fs::remove_all(_dataDir);
}

void Scenario::Start() {
    app::AppOptions o;
    o.headless = true;
    o.dataDir = _dataDir;
    o.seed = _options.seed;
    o.fixedDt = _options.fixedDt;
    o.scene = _options.scene;
    o.publisherUrl = _options.publisherUrl;
    o.publisherCa = _options.publisherCa;
    o.contentDir = _options.contentDir;
    _session = std::make_unique<Session>();
    _session->game = std::make_unique<app::GameSession>(o);
}

Engine& Scenario::GetEngine() {
    return _session->game->GetEngine();
}

void Scenario::Step(int frames) {
    for (int i = 0; i < frames; ++i) GetEngine().Frame(_options.fixedDt);
}

void Scenario::RunFor(double seconds) {
    // Adding a half rounds to the nearest frame: 0.6 s at the default delta is about 35.999998
    // frames, which the cast alone would cut to 35 instead of 36.
    const long frames = static_cast<long>(seconds / _options.fixedDt + 0.5);
    for (long i = 0; i < frames; ++i) GetEngine().Frame(_options.fixedDt);
}

// The predicate runs before each frame, so a condition that already holds costs no frame, and
// callers may also steer from inside it. The limit counts unscaled time, so a time scale of 0 does
// not hold it up.
bool Scenario::RunUntil(const std::function<bool()>& predicate, double maxSeconds) {
    const double end = GetEngine().GetClock().unscaledTime + maxSeconds;
    while (!predicate()) {
        if (GetEngine().GetClock().unscaledTime >= end) return false;
        GetEngine().Frame(_options.fixedDt);
    }
    return true;
}

double Scenario::Now() const {
    return _session->game->GetEngine().GetClock().time;
}

ScriptedInput& Scenario::Pointer() {
    if (!_session->pointer) {
        auto script = std::make_unique<ScriptedInput>();
        // The raw pointer is taken before ownership moves to the input state.
        _session->pointer = script.get();
        GetEngine().Service<InputState>().SetSource(std::move(script));
    }
    return *_session->pointer;
}

void Scenario::Press(Vec2 screen) {
    ScriptedInput& s = Pointer();
    s.Press(s.Elapsed(), screen);
}

void Scenario::DragTo(Vec2 screen) {
    ScriptedInput& s = Pointer();
    s.DragTo(s.Elapsed(), screen);
}

void Scenario::Release() {
    ScriptedInput& s = Pointer();
    s.Release(s.Elapsed());
}

void Scenario::Tap(Vec2 screen) {
    Press(screen);
    Step();
    Release();
    Step();
}

void Scenario::Type(std::string_view utf8) {
    ScriptedInput& s = Pointer();
    s.Text(s.Elapsed(), utf8);
    Step();
}

void Scenario::TypeAndTap(std::string_view utf8, Vec2 screen) {
    ScriptedInput& s = Pointer();
    // No frame runs between queuing the text and the press in Tap, so both carry the same time.
    s.Text(s.Elapsed(), utf8);
    Tap(screen);
}

void Scenario::PressKey(Key key) {
    ScriptedInput& s = Pointer();
    s.Tap(s.Elapsed(), key);
    Step(2);
}

GameObject* Scenario::Find(const std::string& path) const {
    return GameObject::Find(path);
}

void Scenario::WaitForBackgroundSaves() {
    if (auto* saves = Assets::Load<SaveManager>("assets/data/SaveManager")) saves->WaitForBackgroundSaves();
}

void Scenario::Quit() {
    // The destructor calls this too, so after an explicit Quit the game's own Quit runs a second
    // time.
    if (_session && _session->game) _session->game->Quit();
}

}  // namespace qv::test
