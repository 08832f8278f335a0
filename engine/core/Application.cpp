/*
 * Keeps process-wide settings in file-level state behind static accessors. The data folder is
 * settled on first use, so a path of one's own should be set before anything asks for it.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"

namespace qv {
namespace {
int g_targetFrameRate = -1;
bool g_headless = true;
// A function-local static is built on first call, so it is usable even during the start-up of
// other static objects.
std::string& dataPath() {
    static std::string path;
    return path;
}
}  // namespace

int Application::TargetFrameRate() {
    return g_targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    g_targetFrameRate = fps;
}

const std::string& Application::PersistentDataPath() {
    std::string& path = dataPath();
    // Empty means not chosen yet. The choice is stored through the reference, so the environment
    // is consulted and the folder requested just once.
    if (path.empty()) {
        // A variable that is set but empty counts as unset.
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            path = std::string(xdg) + "/quorvia";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            path = std::string(home) + "/.local/share/quorvia";
        } else {
            path = "./quorvia-data";
        }
        file::EnsureDirectory(path);
    }
    return path;
}

void Application::SetPersistentDataPath(const std::string& path) {
    dataPath() = path;
    file::EnsureDirectory(path);
}

void Application::Quit() {
    // Without a running engine this does nothing.
    if (Engine::HasInstance()) Engine::Instance().RequestQuit();
}

bool Application::IsHeadless() {
    return g_headless;
}
void Application::SetHeadless(bool headless) {
    g_headless = headless;
}

}  // namespace qv
