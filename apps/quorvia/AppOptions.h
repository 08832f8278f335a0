#pragma once
#include <string>

#include "engine/core/Log.h"

namespace qv::app {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::string dataDir;
    std::string contentDir;
    std::string scene;      // build-list name or index, or a scene file under content/scenes
    bool skipBoot = false;  // start in `scene` as it is, without the switch to the boot scene
    std::string inputScript;
    std::string screenshot;  // PNG path; with screenshotAt, the frame at that simulated time
    double screenshotAt = 0;
    bool debugDraw = false;  // navigation meshes, paths and job points over the scene (F3 in a window)
    unsigned long long seed = 1;
    float fixedDt = 1.f / 60.f;
    bool fixedDtGiven = false;  // --fixed-dt was given: the web's frames step by it too (tests, benchmarks)
    long frames = -1;           // headless: stop after this many frames (or seconds)
    double seconds = -1;
    int width = 1280;
    int height = 720;
    // Publisher services; each overrides publisher.json in the data folder (the signing key has no flag).
    std::string publisherUrl;
    std::string publisherPackage;
    std::string gameVersion;
    std::string publisherCa;
    LogLevel logLevel = LogLevel::Info;
};

}  // namespace qv::app
