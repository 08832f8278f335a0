#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace qv::net {

// Opening addresses in the system's browser. Only http and https addresses are opened; anything else
// (file:, javascript:, a command line...) is refused with an error in the log. The browser is started
// directly with the address as its one argument, never through a shell.
class Browser {
  public:
    // Starts the browser on an already checked, normalised address; false when it could not start.
    using Launcher = std::function<bool(const std::string& url)>;

    // Normalises the address (characters that may not appear in one are percent-encoded) and opens it.
    // False when refused or when the browser could not be started. Headless runs open nothing (the
    // address is logged instead) unless a launcher is set.
    static bool OpenURL(std::string_view url);
    // Replaces how the browser is started (tests, another platform layer); null restores the default.
    static void SetLauncher(Launcher launcher);
};

}  // namespace qv::net
