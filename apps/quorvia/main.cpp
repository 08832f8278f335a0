// The game's executable: parses the command line, boots the content and runs the frame loop,
// in a window or headless.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "apps/quorvia/AppOptions.h"
#include "apps/quorvia/HeadlessRun.h"
#include "apps/quorvia/WindowedRun.h"

namespace {

int parse(int argc, char** argv, qv::app::AppOptions& o) {
    CLI::App cli{"quorvia: the town loop and the castle-defense battle"};
    cli.add_flag("--headless", o.headless, "Run without a window at a fixed delta, then exit");
    cli.add_option("--data-dir", o.dataDir, "Folder for the save file and preferences");
    cli.add_option("--content", o.contentDir, "Content folder (default: the installed content)");
    cli.add_option("--seed", o.seed, "Seed of the random source");
    cli.add_option("--fixed-dt", o.fixedDt, "Frame delta of headless runs, in seconds")
        ->check(CLI::Range(0.0001, 1.0));
    auto* frames =
        cli.add_option("--frames", o.frames, "Headless: frames to run")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", o.seconds, "Headless: simulated seconds to run")
        ->check(CLI::PositiveNumber)
        ->excludes(frames);
    cli.add_option("--scene", o.scene,
                   "Scene to start in: a build-list name or index, or a file in content/scenes");
    cli.add_flag("--skip-boot", o.skipBoot,
                 "Stay in --scene instead of going through the boot scene (demos)");
    cli.add_option("--input-script", o.inputScript, "JSON list of timed pointer and key events to replay")
        ->check(CLI::ExistingFile);
    auto* shot = cli.add_option("--screenshot", o.screenshot, "Write a PNG of the frame and exit");
    cli.add_option("--screenshot-at", o.screenshotAt, "Simulated time of the screenshot, in seconds")
        ->check(CLI::NonNegativeNumber)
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
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        cli.exit(e);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "quorvia: %s\nRun 'quorvia --help' for the options.\n", e.what());
        return 2;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    qv::app::AppOptions options;
    if (const int code = parse(argc, argv, options); code >= 0) return code;
    try {
        // A screenshot needs no display: SDL's offscreen driver gives a real GL context.
        if (!options.screenshot.empty() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (options.headless || !qv::app::WindowingAvailable()) {
            if (!options.headless)
                std::fprintf(stderr, "quorvia: no display available; running headless instead.\n");
            options.headless = true;
            return qv::app::RunHeadless(options);
        }
        return qv::app::RunWindowedGame(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvia: %s\n", e.what());
        return 2;
    }
}
