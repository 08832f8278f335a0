#pragma once
#include <memory>
#include <string>

#include "apps/quorvia/AppOptions.h"

namespace qv {
class Engine;
}

namespace qv::app {

class DataFolder;

// Everything a run of the game needs set up before the first frame: data folder (checked and locked),
// log file, seed, content, build list, the first scene and the replayed input script. Throws with a clear
// message on bad input, DataFolderError when the data folder cannot be used.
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
    // Whether the frame loop goes on: no quit asked for (by the game or a signal), no scene failed to load.
    bool KeepRunning();
    // The content error of a scene that failed to load; empty while none has.
    const std::string& LoadError();

  private:
    void StartFirstScene(const std::string& scene);
    int ResolveScene(const std::string& scene);
    AppOptions _options;
    std::unique_ptr<DataFolder> _dataFolder;
    std::unique_ptr<Engine> _engine;
    bool _quit = false;
};

}  // namespace qv::app
