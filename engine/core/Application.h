#pragma once
#include <string>

namespace qv {

// Process-wide application settings and notifications.
class Application {
  public:
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);  // -1: as fast as possible
    // Folder for saves and preferences: --data-dir, else $XDG_DATA_HOME/quorvia, else ~/.local/share/quorvia.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    static void Quit();  // asks the engine to stop after this frame; the quit notification follows
    static bool IsHeadless();
    static void SetHeadless(bool headless);
};

}  // namespace qv
