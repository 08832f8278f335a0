#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "apps/quorvia/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/input/Key.h"

namespace qv {
class Engine;
class ScriptedInput;
}  // namespace qv

namespace qv::test {

// A headless playthrough: the real game set-up on a fresh engine with its own data folder, a seeded
// random source and a fixed delta. Scripted input goes through the engine's input module.
class Scenario {
  public:
    struct Options {
        unsigned long long seed = 1;
        float fixedDt = 1.f / 60.f;
        std::string scene;         // start scene (name or index); empty: build index 0
        std::string dataDir;       // empty: a fresh temporary folder, removed afterwards
        std::string publisherUrl;  // --publisher-url
        std::string publisherCa;   // --publisher-ca
        std::string contentDir;    // empty: the game's own content
    };
    Scenario();
    explicit Scenario(Options options);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    Engine& GetEngine();
    const std::string& DataDir() const { return _dataDir; }

    void Step(int frames = 1);
    void RunFor(double seconds);
    // Steps until the predicate holds; false if it did not within maxSeconds.
    bool RunUntil(const std::function<bool()>& predicate, double maxSeconds);
    double Now() const;

    // Scripted pointer input (screen pixels from the bottom-left), applied in the next frame. The first
    // call makes a script the engine's input source.
    void Press(Vec2 screen);
    void DragTo(Vec2 screen);
    void Release();
    // A press and release at one place over two frames, and UTF-8 text typed in the next frame.
    void Tap(Vec2 screen);
    void Type(std::string_view utf8);
    // Text typed and a tap at a point, in the same frame (a quick player, a phone's keyboard).
    void TypeAndTap(std::string_view utf8, Vec2 screen);
    // A key pressed and released over the next two frames.
    void PressKey(Key key);

    // An active object by name or by slash path from a root ("Canvas/Buttons/StartGame").
    GameObject* Find(const std::string& path) const;
    template <class T>
    T* Get(const std::string& path) const {
        GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Ends the run the way the player does (quit notifications: the save is written).
    void Quit();
    // Returns once the game's saves written in the background (while it plays) are on disk.
    void WaitForBackgroundSaves();

  private:
    void Start();
    ScriptedInput& Pointer();
    Options _options;
    std::string _dataDir;
    bool _ownsDataDir = false;
    struct Session;
    std::unique_ptr<Session> _session;
};

}  // namespace qv::test
