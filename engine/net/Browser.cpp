#include "engine/net/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#endif

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace qv::net {
namespace {

Browser::Launcher& CustomLauncher() {
    static Browser::Launcher launcher;
    return launcher;
}

#if defined(__EMSCRIPTEN__)
EM_JS(void, qv_open_tab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

constexpr const char* kOpener = "a new tab";

// A new tab of the page's browser, with no way back to the game's page (noopener). The browser lets a
// page open tabs only shortly after a touch or a click, which is when links are followed.
bool SpawnOpener(const std::string& url) {
    qv_open_tab(url.c_str());
    return true;
}
#else
#ifdef __APPLE__
constexpr const char* kOpener = "open";
#else
constexpr const char* kOpener = "xdg-open";
#endif

// The desktop's opener with the address as its only argument; its output goes nowhere, and a thread
// waits for it so that it leaves no zombie behind.
bool SpawnOpener(const std::string& url) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd ? O_WRONLY : O_RDONLY, 0);
    std::string program = kOpener;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, kOpener, &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
#endif

}  // namespace

bool Browser::OpenURL(std::string_view url) {
    const std::string normalised = Url::Normalize(url);
    const auto origin = Url::OriginOf(normalised);
    if (normalised.empty() || !origin || (origin->scheme != "http" && origin->scheme != "https")) {
        const std::string what =
            origin ? "a '" + origin->scheme + ":' address" : "an address that does not parse";
        Log::Error("Browser: refused to open " + what + " (only http and https addresses are opened)");
        return false;
    }
    if (const Launcher& custom = CustomLauncher()) return custom(normalised);
    if (Application::IsHeadless()) {
        Log::Info("Browser: a headless run opens no browser (" + origin->scheme + "://" + origin->host + ")");
        return false;
    }
    if (SpawnOpener(normalised)) return true;
    Log::Error(std::string("Browser: could not start ") + kOpener);
    return false;
}

void Browser::SetLauncher(Launcher launcher) {
    CustomLauncher() = std::move(launcher);
}

}  // namespace qv::net
