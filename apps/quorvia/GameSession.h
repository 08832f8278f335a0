#pragma once
#include <memory>
#include <string>

#include "apps/quorvia/AppOptions.h"

namespace qv {
class Engine;
}

namespace qv::app {

// Everything a run of the game needs set up before the first frame: data folder, seed, content,
// build list, the first scene and the replayed input script. Throws with a clear message on bad input.
class GameSession {
  public:
    explicit GameSession(const AppOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Engine& GetEngine() { return *_engine; }
    // The one-line report of what the run did.
    std::string Summary() const;
    // The normal quit path: quit notifications (the save is written) and teardown.
    void Quit();

  private:
    void StartFirstScene(const std::string& scene);
    int ResolveScene(const std::string& scene);
    AppOptions _options;
    std::unique_ptr<Engine> _engine;
    bool _quit = false;
};

}  // namespace qv::app
