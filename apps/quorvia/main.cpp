// The game's executable: parses the command line, boots the content and runs the frame loop,
// in a window or headless.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

#include "apps/quorvia/AppOptions.h"
#ifdef __EMSCRIPTEN__
#include "apps/quorvia/BrowserRun.h"
#endif
#include "apps/quorvia/DataFolder.h"
#include "apps/quorvia/HeadlessRun.h"
#include "apps/quorvia/QuitSignal.h"
#include "apps/quorvia/WindowedRun.h"
#include "engine/core/ContentError.h"

namespace {

using qv::app::AppOptions;

// More frames than any run can play through (over 190 days at 60 frames a second).
constexpr double kMaxFrames = 1e9;
// Lower bound for both --fixed-dt and --seconds. A delta given on the command line is therefore
// above zero, and the frame counts worked out by dividing by it stay finite.
constexpr double kShortestFrame = 0.0001;

// %g keeps six significant digits and drops trailing zeros, so a bound reads 0.0001 or 1e+09 in
// messages and help, where std::to_string would write 1000000000.000000.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// A real number in [min, max]: CLI11's own range checks let "nan" through.
CLI::Validator FiniteIn(double min, double max) {
    // CLI11 takes an empty string from a validator as acceptance and anything else as the reason
    // for refusal.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            double v = 0;
            if (!CLI::detail::lexical_cast(text, v)) return "'" + text + "' is not a number";
            // Has to be tested apart from the range: both comparisons below are false for nan, so
            // nan would pass them.
            if (!std::isfinite(v)) return "'" + text + "' is not a finite number";
            if (v < min || v > max) return text + " is outside " + Number(min) + " to " + Number(max);
            return {};
        },
        "NUMBER in [" + Number(min) + " - " + Number(max) + "]");
}

// A seed is a whole number from 0 to 2^64 - 1, written in plain digits: CLI11 alone would wrap "-1" round
// and round "1e23" to some other seed.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        unsigned long long v = 0;
        // from_chars accepts no sign for an unsigned type, skips no spaces and reports overflow in
        // ec. It stops at the first character that is not a digit, so "1e23" yields 1 with end on
        // the 'e', and the comparison with the end of the text refuses it.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return {};
        return "'" + text + "' is not a seed: a whole number from 0 to 18446744073709551615 in plain digits";
    },
    "UINT64");

// With an empty value refused here, an empty dataDir after parsing can only mean that the flag was
// left out.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string {
        return text.empty() ? "an empty path names no folder (leave the flag out for the default one)" : "";
    },
    "PATH");

// What the flags mean together.
std::string CheckTogether(const AppOptions& o) {
    // Stays an empty string when no rule is broken, which parse reads as success. Each flag has
    // passed its own check by now, but the quotient can still be too large: --seconds 1e12 with
    // --fixed-dt 0.01 asks for 1e14 frames. The limit of 1e9 also keeps the casts to long in the
    // headless and screenshot loops in range.
    char reason[256] = {};
    if (o.seconds > 0 && o.seconds / o.fixedDt > kMaxFrames)
        std::snprintf(reason, sizeof reason,
                      "--seconds %g: more than %.0f frames of --fixed-dt %g, which no run can play through",
                      o.seconds, kMaxFrames, o.fixedDt);
    if (o.screenshotAt / o.fixedDt > kMaxFrames)
        std::snprintf(
            reason, sizeof reason,
            "--screenshot-at %g: more than %.0f frames of --fixed-dt %g, which no run can play through",
            o.screenshotAt, kMaxFrames, o.fixedDt);
    // This rule and the next return at once, so they win over a frame count noted in reason.
    if (o.headless && !o.screenshot.empty())
        return "--screenshot needs the renderer, which --headless leaves out; drop --headless (a screenshot "
               "needs no display: without one the frame is drawn offscreen)";
    // The probe answers false when no display or driver variable is set, so main has to choose the
    // offscreen driver before parsing.
    if (!o.screenshot.empty() && !qv::app::WindowingAvailable())
        return "--screenshot needs the renderer, which this build of the game does not have";
    return reason;
}

// Fills o from the command line. Returns -1 when the game should start, otherwise the exit code to
// leave with: 0 after printing the help, 2 for a command line that cannot be used.
int parse(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"quorvia: the town loop and the castle-defense battle"};
    cli.add_flag("--headless", o.headless, "Run without a window at a fixed delta, then exit");
    cli.add_option("--data-dir", o.dataDir, "Folder for the save file, preferences and log")
        ->check(kNotEmpty);
    cli.add_option("--content", o.contentDir, "Content folder (default: the installed content)");
    cli.add_option("--seed", o.seed, "Seed of the random source")->check(kSeed);
    // The callback records that the flag was given, which the value alone cannot tell when it
    // equals the default.
    cli.add_option("--fixed-dt", o.fixedDt, "Frame delta of headless runs, in seconds")
        ->check(FiniteIn(kShortestFrame, 1.0))
        ->each([&o](const std::string&) { o.fixedDtGiven = true; });
    // A given count is at least 1, so it never falls into the negative case where RunHeadless
    // works out the count from the seconds. The two flags exclude each other for the same reason:
    // only one can decide the length.
    auto* frames =
        cli.add_option("--frames", o.frames, "Headless: frames to run")->check(FiniteIn(1.0, kMaxFrames));
    cli.add_option("--seconds", o.seconds, "Headless: simulated seconds to run")
        ->check(FiniteIn(kShortestFrame, 1e12))
        ->excludes(frames);
    cli.add_option("--scene", o.scene,
                   "Scene to start in: a build-list name or index, or a file in content/scenes");
    cli.add_flag("--skip-boot", o.skipBoot,
                 "Stay in --scene instead of going through the boot scene (demos)");
    cli.add_option("--input-script", o.inputScript, "JSON list of timed pointer and key events to replay")
        ->check(CLI::ExistingFile);
    auto* shot =
        cli.add_option("--screenshot", o.screenshot, "Write a PNG of the frame and exit (not headless)");
    cli.add_option("--screenshot-at", o.screenshotAt, "Simulated time of the screenshot, in seconds")
        ->check(FiniteIn(0.0, 1e12))
        ->needs(shot);
    cli.add_flag("--debug-draw", o.debugDraw,
                 "Draw navigation meshes, paths and job points over the scene (F3 toggles it in a window)");
    cli.add_option("--width", o.width, "Window width")->check(CLI::Range(64, 8192));
    cli.add_option("--height", o.height, "Window height")->check(CLI::Range(64, 8192));
    cli.add_option("--publisher-url", o.publisherUrl,
                   "Publisher account server, an https:// origin (overrides publisher.json)");
    cli.add_option("--publisher-package", o.publisherPackage, "The game's package id at the publisher");
    cli.add_option("--game-version", o.gameVersion, "Game version reported to the publisher at login");
    cli.add_option("--publisher-ca", o.publisherCa,
                   "PEM bundle of the authorities to verify the publisher's TLS certificates with")
        ->check(CLI::ExistingFile);
    // Handled by a function because the name has to become a LogLevel. The lookup is
    // case-sensitive, so "Info" is refused; the error thrown here surfaces from cli.parse and ends
    // in the ParseError handler below.
    cli.add_option_function<std::string>(
           "--log-level",
           [&o](const std::string& name) {
               static const std::map<std::string, qv::LogLevel> kLevels{{"info", qv::LogLevel::Info},
                                                                        {"warning", qv::LogLevel::Warning},
                                                                        {"error", qv::LogLevel::Error}};
               const auto found = kLevels.find(name);
               if (found == kLevels.end())
                   throw CLI::ValidationError("--log-level",
                                              "'" + name + "' is none of info, warning, error");
               o.logLevel = found->second;
           },
           "Least important log entries written (console and log file): info, warning or error")
        ->type_name("LEVEL");
    try {
        cli.parse(argc, argv);
        // Runs only after every flag has been stored, and throws so that a bad combination is
        // reported the same way as a bad flag.
        if (const std::string problem = CheckTogether(o); !problem.empty())
            throw CLI::ValidationError(problem);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so this handler must stay first; otherwise --help
        // would be printed as an error and return 2.
        cli.exit(e);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "quorvia: %s\nRun 'quorvia --help' for the options.\n", e.what());
        return 2;
    }
    return -1;
}

// Picks the way to run. In a browser build the call to RunInBrowser returns before the choice
// between window and headless is reached.
int run(AppOptions& options) {
#ifdef __EMSCRIPTEN__
    // The page's data folder is the browser's storage, mounted by the page before the game starts.
    if (options.dataDir.empty()) options.dataDir = "/data";
    return qv::app::RunInBrowser(options);
#endif
    if (options.headless || !qv::app::WindowingAvailable()) {
        if (!options.headless)
            std::fprintf(stderr, "quorvia: no display available; running headless instead.\n");
        // Set before the session is built from these options, so that it sees the mode really
        // used, also when the missing display forced it.
        options.headless = true;
        return qv::app::RunHeadless(options);
    }
    return qv::app::RunWindowedGame(options);
}

}  // namespace

// The order matters: signal handlers first, then the video driver, then parsing, whose screenshot
// check probes that driver. The driver is set with overwrite 0, so one already chosen in the
// environment is kept.
int main(int argc, char** argv) {
    qv::app::QuitSignal::Install();
    AppOptions options;
    // A screenshot needs no display: SDL's offscreen driver gives a real GL context.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        for (int i = 1; i < argc; ++i)
            if (std::string_view(argv[i]).starts_with("--screenshot"))
                setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Only -1 goes on to the game; help and errors leave here, before any session exists.
    if (const int code = parse(argc, argv, options); code >= 0) return code;
    int code = 2;
    try {
        // The session lives inside this call, so an exception destroys it before a handler below
        // prints the message. Data folder and content errors give 1, other standard exceptions 2.
        code = run(options);
    } catch (const qv::app::DataFolderError& e) {
        std::fprintf(stderr, "quorvia: %s\n", e.what());
        code = 1;
    } catch (const qv::ContentError& e) {
        std::fprintf(stderr, "quorvia: %s\n", e.what());
        code = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvia: %s\n", e.what());
        code = 2;
    }
    // Must come after run: on a normal return from a headless or windowed game, Finish has already
    // sent the quit notification. If a signal was received this call does not return, and the
    // parent process sees a death by that signal instead of the code.
    qv::app::QuitSignal::EndProcessIfReceived();
    return code;
}
