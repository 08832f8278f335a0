#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/EngineService.h"

namespace qv {

// Reloads content files that change on disk while the game runs: a loaded asset takes the file's values
// at once (everyone holding it sees them), a loaded prefab's next instances follow the file, a scene
// changes at its next load; each with a line in the log. A bad edit is logged as a content error and
// what was loaded stays. Off until enabled (the windowed game enables it); a worker thread looks at the
// files, so the frame pays only for what changed.
class ContentWatcher final : public EngineService {
  public:
    ContentWatcher();
    ~ContentWatcher() override;

    static ContentWatcher& Get();

    // Starts looking every interval (seconds of wall-clock time). The files as they are now are the
    // starting point.
    void Enable(double intervalSeconds = 1.0);
    bool Enabled() const { return _thread.joinable(); }
    // Looks at the files at once and applies what changed (tests, or a button of the overlay).
    void ScanNow();
    // Applies the changes the worker found, at the start of each frame: before input reaches the UI and
    // game code, so the whole frame sees the reloaded content.
    static constexpr ServicePhase kPhases[] = {{FramePhase::Input, -50}};
    void OnPhase(FramePhase phase) override;

  private:
    struct Stamp {
        int64_t time = 0;
        uint64_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> Look() const;
    std::vector<std::string> Compare(std::map<std::string, Stamp> now);
    void Apply(const std::vector<std::string>& changed);
    void Run(double interval);

    std::string _root;
    std::map<std::string, Stamp> _known;  // content-relative path to its last stamp
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::vector<std::string> _pending;
    std::thread _thread;
};

}  // namespace qv
