/*
 * Sums frame times until they fill the window, then publishes the averages and starts again, so
 * the readings change about twice a second.
 */
#include "engine/render/FrameStats.h"

#include <cstdio>

namespace qv::render {

void FrameStats::AddFrame(double frame, double simulation, double drawing) {
    _sumFrame += frame;
    _sumSimulation += simulation;
    _sumDrawing += drawing;
    ++_frames;
    if (_sumFrame < kWindow) return;
    // Twenty frames of 25 ms fill the 0.5 s window and read as 40 fps and 25 ms.
    const double n = _frames;
    _fps = n / _sumFrame;
    _frameMs = 1e3 * _sumFrame / n;
    _simulationMs = 1e3 * _sumSimulation / n;
    _drawingMs = 1e3 * _sumDrawing / n;
    _ready = true;
    _sumFrame = _sumSimulation = _sumDrawing = 0;
    _frames = 0;
}

std::string FrameStats::Text() const {
    if (!_ready) return {};
    char text[128];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms a frame  (simulation %.1f ms, drawing %.1f ms)", _fps,
                  _frameMs, _simulationMs, _drawingMs);
    return text;
}

}  // namespace qv::render
